// What the start menu and the mode select share: the title host they draw on, message pages, the cursor and the drawing of their rows and descriptions.
#pragma once

#include <cstdint>

#include "frontend/WarningMessage.h"
#include "platform/graphics/Colours.h"
#include "runtime/ui/system/CGeneralWindow.h"

class CTitleControl;

namespace titlemenu {

constexpr int kOverlayLayer = 3;
constexpr int kMessageLayer = 4;
constexpr int kSubSceneLayer = 2;
constexpr int kRootLayer = 1;
constexpr int kMessageScene = WarningMessage::kSceneId;
constexpr int kFadeFrames = 15;
using colour::kWhite;
// The cursor mark "＞" and the label of a row not opened yet, "？？？？".
// The menus centre their windows and rows on the screen, rows a margin wider than their captions.
constexpr int kCentreX = 640;
constexpr int kCaptionMargin = 64;
constexpr const char* kCursorMark = "\x81\x84";
constexpr const char* kLockedLabel = "\x81\x48\x81\x48\x81\x48\x81\x48";

// The scene of layer 1 when it is the title host (null otherwise), with its
// map and clouds shown again for the menu that takes it.
CTitleControl* TakeTitleHost();
// The same without touching it. Layer 1 may get a new scene while a menu
// stays on layer 2, so the menus look their host up again before drawing.
CTitleControl* CurrentTitleHost();

// Opens a message page on layer 4. Until the page answers, the answer reads
// "none" (4), so a page that never opens leaves no stale answer behind.
void OpenMessagePage(int page);

bool FadeRunning();
// The description text's line spacing in the current look.
int DescriptionSpacing();

// The menus open and close over 8 frames: one step of each; true once the
// count has reached its end (8 open, 0 shut), where it stays.
constexpr int kOpenFrames = 8;
bool StepOpen(int& openCount);
bool StepClose(int& openCount);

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
// The description into its slot with the look's line spacing. In the standard
// look it is broken into lines at spaces, or after a full-width character, so
// that it ends before the screen's right edge; a text without such a place
// stays as it is.
void SetDescription(int slot, const char* text);

}  // namespace titlemenu
