// What the start menu and the mode select share: the title host they draw on, their scene requests, the cursor and the drawing of their rows and descriptions.
#pragma once

#include <cstdint>

#include "runtime/ui/system/CGeneralWindow.h"

class CTitleControl;

namespace titlemenu {

constexpr int kOverlayLayer = 3;
constexpr int kMessageLayer = 4;
constexpr int kSubSceneLayer = 2;
constexpr int kRootLayer = 1;
constexpr int kMessageScene = 108;
constexpr int kFadeFrames = 15;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The cursor mark "＞" and the label of a row not opened yet, "？？？？".
constexpr const char* kCursorMark = "\x81\x84";
constexpr const char* kLockedLabel = "\x81\x48\x81\x48\x81\x48\x81\x48";

// The scene of layer 1 when it is the title host (null otherwise), with its
// map and clouds shown again for the menu that takes it.
CTitleControl* TakeTitleHost();

// A request on a layer with an empty name; emptying a layer requests scene 1.
void Request(int layer, int sceneId, int integer = 0);
void EmptyLayer(int layer);
// Whether the layer's current scene is that id.
bool LayerHolds(int layer, int sceneId);
// Opens a message page on layer 4. Until the page answers, the answer reads
// "none" (4), so a page that never opens leaves no stale answer behind.
void OpenMessagePage(int page);

void FadeInFromBlack();
void FadeOutToBlack();
bool FadeRunning();
// The description text's line spacing in the current look.
int DescriptionSpacing();

// The frame's menu keys (read once a frame: reading arms the key repeat).
using Keys = CGeneralWindow::Keys;
inline Keys ReadKeys() { return CGeneralWindow::ReadKeys(); }
// Up or down (up first, down only when up did not move) moves the cursor with
// wrap-around and plays the cursor sound. Whether it moved.
bool MoveCursor(int& cursor, int rows, const Keys& keys);

// A row's label centred in its classic frame of that width at x.
void DrawClassicLabel(int slot, float frameX, float frameWidth, float y, uint32_t colour);
// The description in the classic information box (corner given), fading in
// with the menu's open count (0..8).
void DrawClassicDescription(int slot, float cornerX, float cornerY, int openCount);
// A row label of the standard look at x 94: the selected one larger (unless
// shrinkWide and 1.2 times its width is past 510) and brighter.
void DrawStandardLabel(int slot, float y, bool selected, bool shrinkWide);
// The description of the standard look, dark text at the right, fading with t.
void DrawStandardDescription(int slot, float t);

}  // namespace titlemenu
