// The tile map: reading, lookups with edge continuation, tile changes and restores, and the two drawing styles.
#include "world/map/CMapChip.h"

#include <algorithm>
#include <cstring>

#include "compat/Log.h"
#include "platform/file/FileLoader.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "world/map/EdgeContinuation.h"

namespace {

// The animation clocks of the two draw styles (large, battle).
uint32_t g_styleClocks[2] = {};

// Ground tiles that show an animated water frame beneath them (not in knight maps).
constexpr uint8_t kWaterTiles[] = {2,  3,  4,  16, 17, 18, 19, 20, 32, 33, 34, 35, 36, 49, 50, 51, 52, 58,
                                   59, 60, 61, 64, 65, 66, 67, 68, 74, 75, 76, 77, 80, 81, 82, 83, 84};
// Unlike open water, these tiles are drawn over their moving frame, so both pictures show.
constexpr uint8_t kShoreTiles[] = {151, 152, 153, 165, 166, 167, 168, 169, 181, 182, 183, 184, 185};
// Each first frame starts a run of four neighbouring tiles, 42 to 45 and 186 to 189, stepped
// through by DrawCells.
constexpr int kFirstWaterFrame = 42;
constexpr int kFirstShoreFrame = 186;
// Open water is the animated frame alone.
constexpr int kOpenWater = 19;

bool Contains(std::span<const uint8_t> set, int tile) { return std::find(set.begin(), set.end(), tile) != set.end(); }

// The hero maps' two blinking objects, in their shown frame.
int BlinkingObject(int tile, uint32_t frames) {
  // The cycle is 60 draws, 30 for each frame.
  const bool firstHalf = frames % 60 < 30;
  if (tile == 155) return firstHalf ? 156 : 155;
  // Tile 144 is never drawn as itself: 45 and 44 take its place in turn.
  if (tile == 144) return firstHalf ? 45 : 44;
  return tile;
}

}  // namespace

void CMapChip::Init(uint8_t drawStyle) {
  Release();
  drawStyle_ = drawStyle;
}

// Drops the tiles and the size but keeps the draw style, path, tile size and sheets.
void CMapChip::Release() {
  file_.clear();
  working_.clear();
  shown_.clear();
  width_ = 0;
  height_ = 0;
  loaded_ = 0;
}

// Fills three copies of the layers: file_ stays as read, working_ holds the lasting changes, and
// shown_ is what drawing and lookups use. Release comes first, so a failed read leaves an empty
// map, not the previous one.
bool CMapChip::Read(std::span<const uint8_t> bytes, const char* what) {
  Release();
  TileMapHeader header{};
  if (bytes.size() < sizeof header) {
    compat::LogLine("tile map %s: %zu bytes hold no header", what, bytes.size());
    return false;
  }
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.width == 0 || header.height == 0) {
    compat::LogLine("tile map %s: size %u x %u holds no tile", what, unsigned(header.width), unsigned(header.height));
    return false;
  }
  // Starting from size_t keeps the whole product in that type, not in int.
  const size_t layers = size_t(kLayerCount) * header.width * header.height;
  // The subtraction cannot wrap, because the header size was checked above. Bytes beyond the
  // layers are ignored.
  if (bytes.size() - sizeof header < layers) {
    compat::LogLine("tile map %s: %u x %u tiles need %zu bytes, the file has %zu", what, unsigned(header.width),
                    unsigned(header.height), layers + sizeof header, bytes.size());
    return false;
  }
  const auto body = bytes.subspan(sizeof header, layers);
  file_.assign(body.begin(), body.end());
  working_ = file_;
  shown_ = file_;
  width_ = header.width;
  height_ = header.height;
  loaded_ = 1;
  return true;
}

bool CMapChip::Load(const char* path, uint8_t tileWidth, uint8_t tileHeight, int32_t mode, int32_t groundSheet,
                    int32_t objectSheet) {
  Release();
  std::memset(path_, 0, sizeof path_);
  // Copying at most kPathSize - 1 characters into the zeroed buffer keeps a terminator at the end,
  // which StrToUpper and the log line rely on.
  if (path != nullptr) std::strncpy(path_, path, kPathSize - 1);
  StrToUpper(path_);
  std::vector<uint8_t> bytes;
  uint32_t size = 0;
  bool read = false;
  if (LoadFile(path_, bytes, size) != kLoadFailed) read = Read(std::span(bytes.data(), size), path_);
  // These settings are stored even when the read failed, so the answer tells about the tiles
  // alone.
  tileWidth_ = tileWidth;
  tileHeight_ = tileHeight;
  mode_ = mode;
  groundSheet_ = groundSheet;
  objectSheet_ = objectSheet;
  frameCounter_ = 0;
  return read;
}

// Takes the map as an untyped pointer, which must point to a CMapChip that still exists when the
// load runs.
bool CMapChip::LoadQueued(const char* path, void* map) {
  return static_cast<CMapChip*>(map)->Load(path, 64, 64, kHero, kCommonGroundSheet, kCommonObjectSheet);
}

// The valid flag reports a loaded map and a known layer, not a position inside the map: a cell off
// the edge still gives valid 1 and a tile worked out from the nearest edge tile and the distance
// to it.
int CMapChip::GetChip(int x, int y, int layer, uint8_t* valid) const {
  const bool ok = Loaded() && layer >= 0 && layer < kLayerCount;
  if (valid != nullptr) *valid = ok ? 1 : 0;
  if (!ok) return 0;
  if (x >= 0 && x < width_ && y >= 0 && y < height_) return Shown(x, y, layer);

  // Outside a corner the horizontal rule wins: the corner tile, the x distance.
  const edge::Set set = layer == kGround ? edge::kSetB : edge::kSetA;
  const int row = std::clamp(y, 0, height_ - 1);
  // Distances count from 1 on every side: x = -1 gives 1, and so does x = width_. Widening to 64
  // bits first keeps the negation of the smallest int from overflowing.
  if (x < 0) return edge::Continue(set, edge::kLeft, Shown(0, row, layer), -int64_t(x));
  if (x >= width_) return edge::Continue(set, edge::kRight, Shown(width_ - 1, row, layer), int64_t(x) - width_ + 1);
  if (y < 0) return edge::Continue(set, edge::kUp, Shown(x, 0, layer), -int64_t(y));
  return edge::Continue(set, edge::kDown, Shown(x, height_ - 1, layer), int64_t(y) - height_ + 1);
}

int CMapChip::GetChipAtPixel(int layer, float px, float py, uint8_t* valid) const {
  if (tileWidth_ == 0 || tileHeight_ == 0) {
    if (valid != nullptr) *valid = 0;
    return 0;
  }
  return GetChip(Whole(px) / tileWidth_, Whole(py) / tileHeight_, layer, valid);
}

bool CMapChip::CellAtPixel(float px, float py, int* x, int* y) const {
  if (!Loaded() || tileWidth_ == 0 || tileHeight_ == 0) return false;
  // Truncation toward zero: the pixels just left of or above the map still fall in column or row 0.
  *x = Whole(px) / tileWidth_;
  *y = Whole(py) / tileHeight_;
  // x and y are already written when this answers false for a cell off the map, so callers must go
  // by the result.
  return *x >= 0 && *x < width_ && *y >= 0 && *y < height_;
}

bool CMapChip::BlockTileAt(float px, float py) {
  int x = 0, y = 0;
  if (!CellAtPixel(px, py, &x, &y)) return false;
  // Changes shown_ alone, so RestoreTileAt can bring the old collision value back from working_.
  shown_[Index(x, y, kCollision)] = 1;
  return true;
}

bool CMapChip::RestoreTileAt(float px, float py) {
  int x = 0, y = 0;
  if (!CellAtPixel(px, py, &x, &y)) return false;
  shown_[Index(x, y, kCollision)] = working_[Index(x, y, kCollision)];
  return true;
}

// With resetWorking the changes made by SetWorkingChip are dropped as well. The order matters:
// shown_ has to be copied after working_ has been reset.
void CMapChip::Restore(bool resetWorking) {
  if (!Loaded()) return;
  if (resetWorking) working_ = file_;
  shown_ = working_;
}

// The change does not reach shown_ until Restore or, for collision, RestoreTileAt copies it over.
// SetShownChip works the other way: it acts at once and is lost at the next Restore.
bool CMapChip::SetWorkingChip(int x, int y, int layer, uint8_t value) {
  if (!InMap(x, y, layer)) return false;
  working_[Index(x, y, layer)] = value;
  return true;
}

bool CMapChip::SetShownChip(int x, int y, int layer, uint8_t value) {
  if (!InMap(x, y, layer)) return false;
  shown_[Index(x, y, layer)] = value;
  return true;
}

void CMapChip::Draw(uint32_t colour, uint8_t flag) {
  if (drawStyle_ == kStyleLarge) {
    DrawType0(colour, flag);
  } else {
    DrawType1(colour, flag);
  }
}

void CMapChip::DrawCells(const CellRange& cells, const CellLayout& layout, uint32_t colour, uint8_t flag,
                         uint32_t clock) const {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  // Sheets are 16 tiles wide: tile 186 is column 10, row 11, so with 64-pixel cells it is read
  // from 640, 704.
  const auto queue = [&](int c, int r, int value, int32_t sheet) {
    const float u = float(value % 16) * layout.cell;
    const float v = float(value / 16) * layout.cell;
    const int index = graphics->AddQuad(float(c) * layout.stepX, float(r) * layout.stepY, layout.size, layout.size,
                                        0.5f, colour, u, v, layout.cell, layout.cell, sheet, layout.classicTarget);
    if (index < 0) return;  // a full quad list drops the tile
    graphics->SetQuadColor(index, colour);
    graphics->SetQuadCull(index, flag != 0);
    graphics->SetQuadTilt(index, flag != 0);
  };
  // Each of the four frames lasts ten draws.
  const int frame = int(clock % 40) / 10;
  for (int r = cells.r0; r < cells.r1; ++r) {
    for (int c = cells.c0; c < cells.c1; ++c) {
      const int tile = GetChip(c, r, kGround);
      if (mode_ != kKnight && Contains(kWaterTiles, tile)) {
        queue(c, r, kFirstWaterFrame + frame, groundSheet_);
        if (tile != kOpenWater) queue(c, r, tile, groundSheet_);
      } else if (mode_ != kKnight && Contains(kShoreTiles, tile)) {
        queue(c, r, kFirstShoreFrame + frame, groundSheet_);
        queue(c, r, tile, groundSheet_);
      } else {
        queue(c, r, tile, groundSheet_);
      }
    }
  }
  // Objects get a second full pass, so they are all queued after the ground. Tile 0 means no
  // object.
  for (int r = cells.r0; r < cells.r1; ++r) {
    for (int c = cells.c0; c < cells.c1; ++c) {
      int tile = GetChip(c, r, kObjects);
      // Blinking follows this map's own counter, which Load resets, while the water follows the
      // style's clock, which all maps drawn in that style share.
      if (mode_ == kHero) tile = BlinkingObject(tile, frameCounter_);
      if (tile != 0) queue(c, r, tile, objectSheet_);
    }
  }
}

uint32_t CMapChip::StyleClock(DrawStyle style) { return g_styleClocks[style == kStyleLarge ? 0 : 1]; }

void CMapChip::DrawType0(uint32_t colour, uint8_t flag) {
  ++frameCounter_;
  // Both counters advance before the early return, so animation time passes even when nothing can
  // be drawn.
  const uint32_t clock = ++g_styleClocks[0];
  const CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr || tileWidth_ == 0 || tileHeight_ == 0) return;
  float cx = 0, cy = 0;
  graphics->GetCameraOffset(cx, cy);
  // The screen's columns and rows with a margin of cells around them; cells
  // off the map come from the edge continuation.
  const int across = CWin32Graphics::kScreenWidth / tileWidth_;
  const int down = CWin32Graphics::kScreenHeight / tileHeight_;
  CellRange cells;
  // For a 1280-pixel width and 64-pixel tiles, across is 20: c0 lies 4 columns before the camera's
  // column and 27 columns are drawn.
  cells.c0 = static_cast<int>(cx / tileWidth_) - (across - 14) / 2 - 1;
  cells.c1 = cells.c0 + 2 * across - 13;
  cells.r0 = static_cast<int>(cy / tileHeight_) - (down - 8) / 2 - 1;
  cells.r1 = cells.r0 + 2 * down - 6;
  const CellLayout layout{float(tileWidth_), float(tileHeight_), 64.0f, 64.0f, graphics->ClassicGraphics()};
  DrawCells(cells, layout, colour, flag, clock);
}

void CMapChip::DrawType1(uint32_t colour, uint8_t flag) {
  ++frameCounter_;
  const uint32_t clock = ++g_styleClocks[1];
  const CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  float cx = 0, cy = 0;
  graphics->GetCameraOffset(cx, cy);
  // The small target scrolls in 32-pixel steps whatever the tile size; only
  // cells past the right and bottom edges come from the edge continuation.
  CellRange cells;
  // The range never starts before cell 0, so its end alone can run past the map: a map 18 wide
  // with c0 at 2 is drawn up to column 19.
  cells.c0 = std::max(0, static_cast<int>(cx) / 32 - 1);
  cells.c1 = cells.c0 + std::min(width_, 18);
  cells.r0 = std::max(0, static_cast<int>(cy) / 32 - 1);
  cells.r1 = cells.r0 + std::min(height_, 11);
  // The width serves as step and size in both directions, so tiles are square in this style, drawn
  // from 16-pixel cells.
  const float size = tileWidth_;
  DrawCells(cells, CellLayout{size, size, size, 16.0f, true}, colour, flag, clock);
}
