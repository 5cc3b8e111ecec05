// The field's picture: the sky strip and the map in the time tint, the minimap (its canvas and its place on the screen) and the hint over an enterable tile.
#include <algorithm>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/SkyBand.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CRideObject.h"
#include "world/map/CMapChip.h"
#include "world/map/MinimapCanvas.h"

namespace {

using dori::kScreenWidth;
// The hint's frame goes in at this depth and its text one above it, at 201, so the two keep a
// fixed order.
constexpr float kHintDepth = 200.0f;
using dori::kWhite;

}  // namespace

// Lays copies of the sky picture side by side, each stretched to the full screen width and tinted
// with the given colour. Without graphics or a picture it draws nothing.
void CDoriField::DrawSky(uint32_t colour) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  // The picture changes only with the sky index: it is looked up again then.
  if (!skyLookedUp_ || skyLookupIndex_ != root->skyIndex) {
    // This is set before the lookup and whatever its outcome, so a picture that is not found is
    // not searched for again on every frame.
    skyLookedUp_ = true;
    skyLookupIndex_ = root->skyIndex;
    sky_ = sky::PictureOf(*root);
  }
  if (!sky_.found) return;
  const float skyWidth = static_cast<float>(sky_.width);
  // The strip scrolls once per period of the remaining time; a period of 0 stands still.
  const int remain = CGameTimer::Round10(root->QuestTimer().shownRemaining);
  const sky::Band band = sky::BandAt(remain, sky::PeriodMs(), skyWidth, kScreenWidth, kScreenWidth);
  float centreX = 0.0f, centreY = 0.0f, zoom = 1.0f;
  graphics->GetZoom(centreX, centreY, zoom);
  // The height is stretched by the same factor as the width, which keeps the picture's
  // proportions: a picture half as wide as the screen is drawn at twice its band height.
  const float drawn = sky_.bandHeight * kScreenWidth / skyWidth;
  // This comes to -zoom * drawn. At zoom 1 the strip's bottom edge lies at 0; at zoom 0.5 the
  // strip starts only half its height above 0.
  const float y = (1.0f - zoom) * drawn - drawn;
  float x = band.firstX;
  for (int copy = 0; copy < band.tiles; ++copy, x += kScreenWidth) {
    const int quad = graphics->AddQuad(x, y, kScreenWidth, drawn, 0.5f, colour, 0.0f, 0.0f, skyWidth, sky_.bandHeight,
                                       sky_.textureId, graphics->ClassicGraphics());
    // A negative index is no quad that could be set up, so the remaining copies are given up as
    // well.
    if (quad < 0) return;
    graphics->SetQuadCamera(quad, false);
    graphics->SetQuadColors(quad, colour, colour, colour, colour);
  }
}

void CDoriField::DrawMap(uint32_t colour) {
  CMapChip* map = Map();
  if (map == nullptr) return;
  const CCharDori* hero = Hero();
  // Both map styles take the mount's lift; it is 0 when there is no hero or the hero is on foot.
  const uint8_t flying = hero != nullptr && hero->ride != nullptr ? hero->ride->flyingLift : 0;
  if (map->Style() == 0) {
    map->DrawType0(colour, flying);
  } else {
    map->DrawType1(colour, flying);
  }
}

// Right-aligns the minimap with a margin of 64. A map 30 cells wide at scale 6 takes 180 pixels,
// so it starts 244 left of the screen's right edge. The cast drops any fraction, so the picture
// begins on a whole pixel.
float CDoriField::MinimapLeft() const {
  const CMapChip* map = Map();
  const float width = map != nullptr ? static_cast<float>(map->Width()) : 0.0f;
  return static_cast<float>(static_cast<int>(kScreenWidth - width * minimapScale - 64.0f));
}

void CDoriField::DrawMinimap() {
  const CMapChip* map = Map();
  CCharDori* hero = Hero();
  // BuildMinimap leaves minimapSize at 0 for online play and for a map that is not loaded, so an
  // old canvas is not shown then.
  if (Online() || root->hudShown == 0 || minimapSize <= 0 || map == nullptr || hero == nullptr) return;
  if (!scenes::LayerHolds(3, 0) && !scenes::LayerHolds(3, 1)) return;
  const float width = static_cast<float>(map->Width());
  const float height = static_cast<float>(map->Height());
  const float left = MinimapLeft();
  // The canvas holds one pixel per map cell: the source rectangle is the map's size in cells, and
  // minimapScale enlarges it on the screen.
  DrawSprite(kMinimapLayer, kMinimapTexture, left, kMinimapTop, 100.0f, 0.0f, 0.0f, width * minimapScale,
             height * minimapScale, 0.0f, 0.0f, width, height, kWhite, DrawPacket::kScreenSpriteCopy);
  // The marker is as large as one cell, except at scale 1, where it is given 2 pixels instead of a
  // single one.
  const float side = minimapScale == 1.0f ? 2.0f : minimapScale;
  const cMovableNode* node = hero->GetNode();
  // The division keeps its fraction, so the marker glides between cells while the hero walks.
  // Depth 110 puts it on another level than the map's 100.
  DrawRect(kMinimapLayer, node->x / kGrid * minimapScale + left, node->y / kGrid * minimapScale + kMinimapTop, side,
           side, 110.0f, DrawPacket::kScreenSpriteCopy, kMinimapMarker);
}

// Shows text slot 0 below the hero. The slot's text must have been laid out beforehand; here it is
// only measured and drawn.
void CDoriField::DrawTileHint() {
  CCharDori* hero = Hero();
  const CMapChip* map = Map();
  if (hero == nullptr || map == nullptr || root->onlinePauseMenu != nullptr) return;
  const cMovableNode* node = hero->GetNode();
  // During a step the tile being entered is tested, so the hint appears as the step begins. Its
  // place on the screen still follows the hero's current position.
  const float atX = node->IsMoving() ? node->targetX : node->x;
  const float atY = node->IsMoving() ? node->targetY : node->y;
  const int tile = map->GetChipAtPixel(0, atX, atY);
  if (tile == 0) return;
  uint32_t count = 0;
  const uint32_t* rows = RowsOfTile(tile, &count);
  // The table can be null here, but RowsOfTile then reports a count of 0 and the loop never
  // touches it.
  CCscvTable* table = EventTable();
  // One hint, however many enterable rows the tile holds.
  bool enterable = false;
  for (uint32_t n = 0; n < count && !enterable; ++n) {
    const auto* row = reinterpret_cast<const tagCscvFieldEvent*>(table->GetData(rows[n]));
    enterable = row != nullptr && row->tile == tile && RowAllowed(*row) &&
                (row->kind == kTown || row->kind == kDungeon || row->kind == kCastle);
  }
  if (!enterable) return;
  Global* global = Global::Existing();
  CSystemUI* ui = global != nullptr ? global->systemUI : nullptr;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  float cameraX = 0.0f, cameraY = 0.0f;
  if (graphics != nullptr) graphics->GetCameraOffset(cameraX, cameraY);
  const float textWidth = static_cast<float>(GetTextSlotWidth(0));
  // Window and text take screen coordinates, hence the camera offset is subtracted. The text is
  // centred on px and starts at py.
  const float px = node->x - cameraX + 32.0f;
  const float py = node->y - cameraY + 64.0f;
  const float x0 = px - textWidth / 2.0f;
  if (ui != nullptr) {
    // The classic look underlays the text with a strip 6 high; the other look frames it 32 high
    // with 4 pixels to spare on either side.
    if (IsClassicLook()) {
      ui->DrawWindowRect(0, x0, py + 12.0f, kHintDepth, textWidth, 6.0f, kWhite);
    } else {
      ui->DrawWindowRect(0, x0 - 4.0f, py, kHintDepth, textWidth + 8.0f, 32.0f, kWhite);
    }
  }
  DrawTextSlot(0, x0, py, kHintDepth + 1.0f, 1.0f, kWhite);
}

// Layer 4 decides first, and layer 5 is asked only when layer 4 lies in no run. With layer 4 at
// 130 the colour is 3 whatever layer 5 holds; with 0 and 241 it is 3 from layer 5.
int CDoriField::MinimapColour(int layer4, int layer5) {
  struct Run {
    int from, to, colour;
  };
  static constexpr Run kLayer4[] = {
      {1, 4, 4},     {16, 20, 4},   {32, 36, 4},   {43, 43, 4},   {48, 53, 4},   {64, 68, 4},   {80, 84, 4},
      {86, 86, 4},   {96, 99, 4},   {112, 115, 4}, {144, 144, 4}, {153, 154, 4}, {10, 11, 6},   {26, 27, 6},
      {128, 138, 3}, {140, 141, 3}, {143, 143, 3}, {160, 168, 3}, {176, 184, 3}, {194, 199, 3}, {210, 215, 3},
      {157, 159, 1}, {173, 175, 1}, {188, 189, 1}, {191, 191, 1}, {185, 187, 5}, {201, 203, 5}, {217, 219, 5}};
  static constexpr Run kLayer5[] = {
      {2, 4, 1},     {16, 20, 1},   {32, 36, 1},   {49, 52, 1},   {58, 61, 1},   {64, 66, 1},   {68, 68, 1},
      {74, 77, 1},   {80, 84, 1},   {92, 94, 1},   {106, 109, 1}, {124, 126, 1}, {140, 142, 1}, {151, 153, 1},
      {156, 156, 1}, {159, 159, 1}, {165, 169, 1}, {172, 174, 1}, {181, 185, 1}, {188, 190, 1}, {197, 199, 1},
      {202, 205, 1}, {213, 215, 1}, {218, 222, 1}, {234, 234, 1}, {244, 244, 1}, {250, 254, 1}, {241, 242, 3},
      {246, 246, 3}};
  // Both ends of a run belong to it. The result 0 means that no run matched, so a run must not use
  // 0 as its colour.
  auto lookup = [](const auto& runs, int value) {
    for (const Run& run : runs) {
      if (value >= run.from && value <= run.to) return run.colour;
    }
    return 0;
  };
  const int colour = lookup(kLayer4, layer4);
  return colour != 0 ? colour : lookup(kLayer5, layer5);
}

// Works out the minimap's size and scale and fills its canvas. The three fields are reset first,
// so giving up on online play or an unloaded map leaves the minimap switched off.
void CDoriField::BuildMinimap() {
  minimapRebuild = 0;
  minimapSize = 0;
  minimapScale = 0.0f;
  const CMapChip* map = Map();
  if (Online() || map == nullptr || !map->Loaded()) return;
  minimapSize = std::max(map->Width(), map->Height());
  // The longer side picks the scale, to keep large maps from covering the screen: 19 cells give
  // 228 pixels, 20 give 120, 79 give 316 and 80 give 80.
  minimapScale = minimapSize < 20 ? 12.0f : minimapSize < 40 ? 6.0f : minimapSize < 80 ? 4.0f : 1.0f;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  // These eight entries cover each index the canvas can receive: the results of MinimapColour and
  // the 7 for cells outside the map.
  for (int entry = 0; entry < 8; ++entry) graphics->ColorTableEntry(entry) = kMinimapPalette[entry];
  // The canvas holds the top-left 512 x 512 of a larger map; cells of the
  // square past a narrow map's edge are clear.
  constexpr int kOutside = 7;
  const int side = std::min(minimapSize, kMinimapCanvas);
  FillMinimapCanvas(*graphics, side, side, [map](int column, int row) {
    // The test comes first so that GetChip is not asked for a cell beyond the map's edge.
    const bool inside = row < map->Height() && column < map->Width();
    return inside ? MinimapColour(map->GetChip(column, row, 4), map->GetChip(column, row, 5)) : kOutside;
  });
}
