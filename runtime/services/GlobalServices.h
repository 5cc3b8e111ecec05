// Free functions over the game state's shared services: shake, countdown, bounce values, volumes, layout queries, camera clamp, player colours and a few drawing helpers.
#pragma once

#include <cstdint>

#include "runtime/util/CameraClamp.h"
#include "runtime/util/Geometry.h"

// --- Screen shake (duration in frames at 60 frames per second) ---
void StartScreenShake(int duration, int amplitude, int period);
void StopScreenShake();
// The current offsets; (0, 0) while no shake runs.
void GetShakeOffset(Vec2* out);

// --- Countdown (0 to 180) ---
void SetCountdownReload(int value);
void AddCountdown(int delta);
// True while it counts down; at 0 it takes the reload value and answers false.
bool TickCountdown();
int GetCountdown();
void ClearCountdown();

// --- Bounce-wall values of the hero mode's battles ---
float GetBounceWallLimit();
float GetBounceWallOffset();
float GetBounceWallFactor();

// --- Queries ---
// The save block's volumes, 0 to 5.
int GetBGMVolume();
int GetSEVolume();
bool GetMusicPlayerDraw();
// 50 in the settings' 50 Hz mode, 60 otherwise, 0 without a settings record.
int GetFrameRate();
// The settings' texture-reload flag (0 without a record).
uint8_t IsTextureReloadPending();
// The look flag is clear.
bool IsTasteOff();
// The colour of player 0-3 in the current look; 0xFF000000 for any other index.
uint32_t GetPlayerColor(int index);

// --- Geometry and drawing ---

// The length of (x, y) goes to *length when given; out becomes (x, y) divided
// by it, or (x, y) itself for a zero length.
void NormalizeVec2XY(Vec2* out, float* length, float x, float y);
void NormalizeVec2(float* length, Vec2* out, const Vec2& v);

// What the camera clamp needs of a tile map.
struct TileMapExtent {
  int tilesWide = 0;
  int tilesHigh = 0;
  int tileWidth = 0;
  int tileHeight = 0;

  MapPixelSize Pixels() const { return {tilesWide * tileWidth, tilesHigh * tileHeight}; }
};

// Puts the camera at (x - origin x, y - origin y) kept inside the map for the
// small (480 x 270) or large (1280 x 720) view, and gives it to the texture
// manager; true when at least one axis needed no clamp.
bool SetCameraInMap(const TileMapExtent& map, bool smallView, float x, float y, float originX, float originY);

// Queues a 32 x 64 arrow of texture slot 61 pointing from `from` towards `to`,
// its centre 64 pixels out from (x, y) in that direction; out becomes the
// arrow's reach (twice its length, turned the same way) and is returned.
Vec2* DrawDirectionArrow(const Vec2& from, Vec2* out, uint32_t colour, float x, float y, const Vec2& to);

// A centred plate with one line of text (text slot 47), placed relative to
// the plate's content origin.
struct LabelPlate {
  const char* text = nullptr;
  float x = 0.0f;
  float y = 0.0f;
};
void DrawLabelPlate(const LabelPlate& label, float z);

// sceneOnly: the scene slots 0-63 with their sub-textures; else the image
// textures of every slot.
void ReleaseTextureSlots(bool sceneOnly);
