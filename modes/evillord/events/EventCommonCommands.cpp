// The event commands both battles run alike: effects, flags, the run switch, fades, sound, captions, the banner's cue, camera-pan targets and the choice window's opening.
#include "modes/evillord/events/EventCommonCommands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/telop/CTelop.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/CameraClamp.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace eventcommon {

// Carries out script commands in a way that does not depend on the calling battle. The EventCmd
// functions read the parameter and texts of a command and act through services, scene requests or
// the pointers handed in; what differs between battles, such as draw group, timer or view size, is
// an argument. A pan is built in two steps: a target from EventPan_TileTarget or EventPan_Clamp,
// then zoom and length from EventPan_Read. EventSelect_Open checks a choice window once, so its
// callers need not test the manager, record or nodes again.
constexpr int kBannerSound = 6;
constexpr int kBannerEffect = 109;
constexpr float kBannerEffectHeight = 50.0f;
constexpr float kBannerEffectValue = 20.0f;
// The event flags a command may write: the battles' own, 0 to 199.
constexpr int32_t kLastBattleFlag = 199;
constexpr float kTileSize = 32.0f;
// A tile target keeps the view inside the map as the small view does.
constexpr float kTileClampHalfWidth = 224.0f;
constexpr float kTileClampHalfHeight = 119.0f;
constexpr int kTelopInteger = 3;

bool TextIs(const char* text, const char* word) { return std::strcmp(text, word) == 0; }
float TextFloat(const char* text) { return std::strtof(text, nullptr); }

}  // namespace eventcommon

void EventCmd_Effect(const EventCommand& command, int group) {
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  const Vec2 at = splitter.ParseVec2("_");
  // Only the exact word switches to view coordinates; an empty or different text means the world.
  const int world = eventcommon::TextIs(command.Text(1), "CAMERA_OFF") ? 0 : 1;
  EffectEntry(world, kEventEffectLayer, at.x, at.y, 0.0f, command.parameter, group,
              eventcommon::TextFloat(command.Text(2)), eventcommon::TextFloat(command.Text(3)));
}

void EventCmd_Flag(const EventCommand& command) {
  const int32_t n = ParseInt32(command.Text(0));
  const Global* global = Global::Existing();
  // Flag 199 is the last one written; 200 and above are dropped here without a log line, as is any
  // number while there is no flag set.
  if (n > eventcommon::kLastBattleFlag || global == nullptr || global->eventFlags == nullptr) return;
  // The set refuses (and logs) a negative number.
  if (command.parameter == EventCommand::kOn) global->eventFlags->Set(n, 1);
  if (command.parameter == EventCommand::kOff) global->eventFlags->Set(n, 0);
}

void EventCmd_RunSwitch(const EventCommand& command, CGameTimer* timer, uint32_t* flagWord, uint32_t runBit) {
  const bool on = command.parameter == EventCommand::kOn;
  // Other parameters must leave here, since below anything that is not "on" would count as "off".
  if (!on && command.parameter != EventCommand::kOff) return;
  if (timer != nullptr) timer->running = on ? 1 : 0;
  // Only the run bit changes: with a word of 5 and a run bit of 4, switching off leaves 1 and
  // switching on again gives 5.
  if (flagWord != nullptr) *flagWord = on ? *flagWord | runBit : *flagWord & ~runBit;
}

void EventCmd_Fade(const EventCommand& command) {
  // Tested before the colour is read, so an unknown parameter does not disturb a fade already
  // running.
  if (command.parameter != 0 && command.parameter != 1) return;
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  const uint32_t colour = splitter.ParseByte4("_");
  CPostSeq::SetFade(colour, command.parameter == 0 ? CPostSeq::kFadeIn : CPostSeq::kFadeOut, CPostSeq::Current(),
                    ParseInt32(command.Text(1)));
}

void EventCmd_Sound(const EventCommand& command, const char* music) {
  if (command.parameter == 0) {
    if (command.Text(0)[0] != '\0') PlaySEByName(command.Text(0));
    return;
  }
  // Null and empty differ: a null name leaves the music alone, an empty one stops it.
  if (command.parameter != 1 || music == nullptr) return;
  if (music[0] == '\0') {
    StopBGM();
    return;
  }
  PlayBGM(music);
}

void EventCmd_Telop(const EventCommand& command) {
  // The caption table, its start delay in frames and whether the battle keeps running under it.
  char request[CSeqManager::kRequestTextSize];
  // The three fields travel as one text split by line breaks, so "Intro", "30" and "True" become
  // "Intro\n30\n1". Text that does not fit the request buffer is cut at its end, which would lose
  // the last fields first.
  std::snprintf(request, sizeof request, "%s\n%d\n%d", command.Text(0), ParseInt32(command.Text(1)),
                eventcommon::TextIs(command.Text(2), "True") ? 1 : 0);
  scenes::EmptyLayer(4);
  scenes::RequestScene(3, CTelop::kSceneId, eventcommon::kTelopInteger, request);
}

void EventCmd_BannerCue(const cMovableNode* at, int group) {
  PlaySE(eventcommon::kBannerSound);
  // The sound has already been played by now; only the effect needs a place to stand.
  if (at == nullptr) return;
  EffectEntry(1, kEventEffectLayer, at->x, at->y, eventcommon::kBannerEffectHeight, eventcommon::kBannerEffect, group,
              eventcommon::kBannerEffectValue, 0.0f);
}

EventBannerText EventBanner_Place(int slot, float viewWidth, float japaneseScale) {
  EventBannerText text;
  const char* language = DataLanguageSuffix();
  // An unknown language counts as not Japanese and gets the smaller scale.
  const bool japanese = language != nullptr && std::strcmp(language, "jpn") == 0;
  text.scale = japanese ? japaneseScale : japaneseScale * 0.8f;
  const Global* global = Global::Existing();
  // The width is scaled before centring. In a 480-wide view, a text measuring 400 starts at 40 at
  // scale 1.0, and at 80 when the scale is 0.8. Without a font device the width is 0 and the text
  // starts at the middle of the view.
  const float width = global != nullptr && global->fontDevice != nullptr
                          ? static_cast<float>(global->fontDevice->TextWidth(slot)) * text.scale
                          : 0.0f;
  text.x = (viewWidth - width) / 2.0f;
  return text;
}

Vec2 EventPan_Clamp(Vec2 point, const CMapChip* map, float halfWidth, float halfHeight) {
  if (map == nullptr) return point;
  Vec2 clamped = point;
  ClampCameraInMap(map->Extent().Pixels(), &clamped, point.x, point.y, halfWidth, halfHeight, true);
  return clamped;
}

Vec2 EventPan_TileTarget(const char* text, const CMapChip* map) {
  CTextSplitter splitter;
  splitter.SetText(text);
  const Vec2 tile = splitter.ParseVec2("_");
  // The target is the tile's corner, not its centre: "10_5" gives (320, 160) before the clamp.
  return EventPan_Clamp({tile.x * eventcommon::kTileSize, tile.y * eventcommon::kTileSize}, map,
                        eventcommon::kTileClampHalfWidth, eventcommon::kTileClampHalfHeight);
}

EventPan EventPan_Read(const EventCommand& command, Vec2 target) {
  EventPan pan{.target = target};
  pan.zoom = eventcommon::TextFloat(command.Text(1));
  // A missing or unreadable number reads as 0, so an omitted zoom becomes 1.0 instead of reaching
  // the pan as 0. The comparison is exact, so other negative values pass through unchanged.
  if (pan.zoom == 0.0f || pan.zoom == -1.0f) pan.zoom = 1.0f;
  pan.frames = ParseInt32(command.Text(2));
  // 0 and -1 become a single frame, so a pan without a length still takes one step; other negative
  // values are kept.
  if (pan.frames == 0 || pan.frames == -1) pan.frames = 1;
  return pan;
}

Vec2 EventPan_RendererCamera() {
  Vec2 camera;
  if (const CWin32Graphics* graphics = CWin32Graphics::Instance(); graphics != nullptr) {
    graphics->GetCameraOffset(camera.x, camera.y);
  }
  return camera;
}

CBaseUI* EventSelect_Open(const char* design) {
  CBaseUI* root = OpenUIWindow(design, true);
  // The caller walks the design's records through the manager right after opening, so a root
  // lacking either is refused here.
  if (root == nullptr || root->Manager() == nullptr || root->Record() == nullptr) {
    compat::LogLine("[EVENT] the choice window \"%s\" is not among the designs; no choice is asked", design);
    return nullptr;
  }
  for (const char* node : {"Yes", "No", "NULL", "Cursor"}) {
    if (CBaseUI::FindChild(root, node) != nullptr) continue;
    compat::LogLine("[EVENT] the choice window lacks its node \"%s\"; no choice is asked", node);
    // The window is already open at this point and must be closed before null is returned, since
    // the caller then registers no handler for it.
    CloseUIWindow(design);
    return nullptr;
  }
  return root;
}
