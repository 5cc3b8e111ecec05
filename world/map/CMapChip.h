// CMapChip: the tile map of every mode: six byte layers in three copies (file, working, shown), edge continuation and the tile drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/services/GlobalServices.h"

// The 4-byte head of a tile map file; the six layers follow, each H rows of W bytes.
struct TileMapHeader {
  uint16_t width;
  uint16_t height;
};
static_assert(sizeof(TileMapHeader) == 4);

class CMapChip {
 public:
  static constexpr int kLayerCount = 6;
  static constexpr int kPathSize = 256;

  // What each layer holds.
  enum Layer : int {
    kModeLayer0 = 0,  // events and areas, read by the modes
    kModeLayer1 = 1,
    kCollision = 2,   // tested against blocking masks and passable tiles
    kPlacement = 3,   // start objects of the battle modes
    kObjects = 4,     // drawn over the ground; 0 is empty
    kGround = 5,      // drawn first, with animated tiles
  };
  // How the map draws: 64-pixel tiles to the screen, or 16-pixel sheet cells to the small target.
  enum DrawStyle : uint8_t { kStyleLarge = 0, kStyleBattle = 1 };
  // Whose map it is: selects the animated and blinking tiles.
  enum Mode : int32_t { kHero = 0, kEvilLord = 1, kPrincess = 2, kKnight = 3 };

  // The common sheets of the load queue's maps (ground and object chips).
  static constexpr int32_t kCommonGroundSheet = 22;
  static constexpr int32_t kCommonObjectSheet = 23;

  CMapChip() = default;
  CMapChip(const CMapChip&) = delete;
  CMapChip& operator=(const CMapChip&) = delete;

  // An empty map of the given draw style.
  void Init(uint8_t drawStyle);
  // Reads the whole file into all three copies. The tile size, mode and
  // sheets are stored even when the file cannot be read; the draw count
  // restarts. False (one log line) for a missing or malformed file.
  bool Load(const char* path, uint8_t tileWidth, uint8_t tileHeight, int32_t mode, int32_t groundSheet,
            int32_t objectSheet);
  // Parses a map file's bytes into all three copies; false (one log line
  // naming `what`) when the header is empty or the file is shorter than it says.
  bool Read(std::span<const uint8_t> bytes, const char* what);
  // Frees the three copies: not loaded, size 0.
  void Release();

  // The tile at (x, y) of a layer, continued beyond the edges. valid (when
  // given) is 1 when the map is loaded and the layer exists, else 0 with result 0.
  int GetChip(int x, int y, int layer, uint8_t* valid = nullptr) const;
  // GetChip at the tile holding a pixel (coordinates truncated first).
  int GetChipAtPixel(int layer, float px, float py, uint8_t* valid = nullptr) const;
  // The shown collision tile at a pixel becomes 1; false when not loaded or outside the map.
  bool BlockTileAt(float px, float py);
  // The shown collision tile at a pixel is copied back from the working copy.
  bool RestoreTileAt(float px, float py);
  // Shown copy back to the working copy; with resetWorking the working copy
  // returns to the file's content first.
  void Restore(bool resetWorking);
  // Changes a tile of the working copy (the state a restore returns to);
  // false when not loaded or outside the map.
  bool SetWorkingChip(int x, int y, int layer, uint8_t value);
  // Changes a tile of the shown copy only (the one play reads), so the next
  // restore undoes it; false when not loaded or outside the map.
  bool SetShownChip(int x, int y, int layer, uint8_t value);

  // Queues the ground and object tiles around the camera into the quad list.
  void Draw(uint32_t colour, uint8_t flag);
  void DrawType0(uint32_t colour, uint8_t flag);
  void DrawType1(uint32_t colour, uint8_t flag);

  // What the camera clamp needs to keep the view inside the map.
  TileMapExtent Extent() const { return {width_, height_, tileWidth_, tileHeight_}; }

  bool Loaded() const { return loaded_ != 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int TileWidth() const { return tileWidth_; }
  int TileHeight() const { return tileHeight_; }
  int32_t MapMode() const { return mode_; }
  uint8_t Style() const { return drawStyle_; }
  uint32_t FrameCounter() const { return frameCounter_; }
  // The water and shore animation clock of a draw style: one for all maps
  // drawn in that style, so that maps shown together (or one loaded later)
  // animate in step. Advanced by every draw in the style.
  static uint32_t StyleClock(DrawStyle style);
  int32_t GroundSheet() const { return groundSheet_; }
  int32_t ObjectSheet() const { return objectSheet_; }
  // The path of the last load, upper-cased.
  const char* Path() const { return path_; }

  // The load queue's entry for a tile map: a hero-style map on the common sheets.
  static bool LoadQueued(const char* path, void* map);

 private:
  size_t LayerSize() const { return size_t(width_) * size_t(height_); }
  size_t Index(int x, int y, int layer) const {
    return size_t(layer) * LayerSize() + size_t(y) * size_t(width_) + size_t(x);
  }
  uint8_t Shown(int x, int y, int layer) const { return shown_[Index(x, y, layer)]; }
  bool InMap(int x, int y, int layer) const {
    return Loaded() && layer >= 0 && layer < kLayerCount && x >= 0 && x < width_ && y >= 0 && y < height_;
  }
  // The tile cell of a pixel; false when not loaded or outside the map.
  bool CellAtPixel(float px, float py, int* x, int* y) const;
  // Cells [c0, c1) x [r0, r1) and how one of them becomes a quad: its
  // position step, its size on screen, the size of a sheet cell (sheets are
  // 16 cells wide) and the target.
  struct CellRange {
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  };
  struct CellLayout {
    float stepX, stepY, size, cell;
    bool classicTarget;
  };
  // The ground pass with its animated underlays, then the object pass.
  // clock: the style's animation clock.
  void DrawCells(const CellRange& cells, const CellLayout& layout, uint32_t colour, uint8_t flag,
                 uint32_t clock) const;

  uint8_t drawStyle_ = kStyleLarge;
  // Each a flat run of six layers, each layer height rows of width bytes.
  std::vector<uint8_t> file_;
  std::vector<uint8_t> working_;
  std::vector<uint8_t> shown_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint8_t tileWidth_ = 0;
  uint8_t tileHeight_ = 0;
  uint8_t loaded_ = 0;
  uint32_t frameCounter_ = 0;
  int32_t mode_ = kHero;
  int32_t groundSheet_ = kCommonGroundSheet;
  int32_t objectSheet_ = kCommonObjectSheet;
  char path_[kPathSize] = {};
};
