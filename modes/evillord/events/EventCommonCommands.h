// The event commands both battles run alike: effects, flags, the run switch, fades, sound, captions, the banner's cue, camera-pan targets and the choice window's opening.
#pragma once

#include <cstdint>

#include "modes/evillord/events/EventCommand.h"
#include "runtime/util/Geometry.h"

class CBaseUI;
class CGameTimer;
class CMapChip;
class cMovableNode;

// The banner shows this many frames once it has a text.
inline constexpr int32_t kEventBannerFrames = 80;
// Script effects are spawned on this layer.
inline constexpr int kEventEffectLayer = 4;

// Command 1: effect p at the first two numbers of t0, in world coordinates
// unless t1 is "CAMERA_OFF", values atof(t2) and atof(t3), in that draw group.
void EventCmd_Effect(const EventCommand& command, int group);
// Command 4: flag atoi(t0) below 200 set (p 3) or cleared (p 4).
void EventCmd_Flag(const EventCommand& command);
// Command 5: p 3 turns the timer and the run bit of the flag word on, p 4 off.
void EventCmd_RunSwitch(const EventCommand& command, CGameTimer* timer, uint32_t* flagWord, uint32_t runBit);
// Command 16: p 0 fades in, p 1 out, in the colour t0 over atoi(t1) frames.
void EventCmd_Fade(const EventCommand& command);
// Command 23: p 0 plays the sound effect t0 (when named); p 1 plays the music
// named (the caller's reading of t0), or stops it when that is empty.
void EventCmd_Sound(const EventCommand& command, const char* music);
// Command 32: the caption scene on layer 3 with t0, its delay atoi(t1) and
// whether the battle keeps running (t2 "True"); layer 4 emptied.
void EventCmd_Telop(const EventCommand& command);
// The banner's sound, and its effect in that draw group where the node stands (none without a node).
void EventCmd_BannerCue(const cMovableNode* at, int group);
// Where and how large a banner's text slot is drawn: centred in the view at
// its measured width, at the Japanese scale or, for the wider Latin glyphs,
// at four fifths of it, so that a banner fits the screen in every language.
struct EventBannerText {
  float x = 0.0f;
  float scale = 1.0f;
};
EventBannerText EventBanner_Place(int slot, float viewWidth, float japaneseScale);

// Commands 8 and 9: where a pan goes and how.
struct EventPan {
  Vec2 target;
  float zoom = 1.0f;
  int32_t frames = 1;
};
// The tile named by t0 ("x_y") in pixels, kept inside the map (the small
// view's clamp); unclamped without a map.
Vec2 EventPan_TileTarget(const char* text, const CMapChip* map);
// A point kept inside the map with the given half sizes (small view).
Vec2 EventPan_Clamp(Vec2 point, const CMapChip* map, float halfWidth, float halfHeight);
// The zoom t1 (0 or -1: 1.0) and frames t2 (0 or -1: 1).
EventPan EventPan_Read(const EventCommand& command, Vec2 target);
// The renderer's camera now, (0, 0) without a renderer.
Vec2 EventPan_RendererCamera();

// Opens a choice design at full resolution; null (logged, the design closed)
// when it is missing or lacks one of "Yes", "No", "NULL" and "Cursor", since
// then no answer could ever be given.
CBaseUI* EventSelect_Open(const char* design);
