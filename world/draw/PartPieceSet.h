// PartPieceSet: one part texture drawn as a row of pieces into the bound render target, one piece a picture column.
#pragma once

#include <cstdint>

#include "platform/graphics/SpriteRecord.h"
#include "world/draw/PartTextures.h"

// Source rectangle in texels, offset from the column's centre, turn in degrees.
using PartPiece = SpriteRegion;

struct PartPieceSet {
  static constexpr int kMaxPieces = 4;

  compat::d3d9::Texture* texture = nullptr;
  int32_t row = 0;
  float pivotX = 0.0f, pivotY = 0.0f, pivotZ = 0.0f;
  uint32_t colour = 0xFFFFFFFFu;
  int32_t count = 0;
  PartPiece pieces[kMaxPieces] = {};

  // Every piece the same source cell stepped by its width per column, or a
  // fixed source in every column (step 0), all at one offset.
  void Fill(int pieceCount, int32_t sourceX, int32_t sourceY, int32_t size, int32_t step, float offsetX,
            float offsetY) {
    count = pieceCount;
    for (int n = 0; n < pieceCount; ++n) pieces[n] = {sourceX + n * step, sourceY, size, size, offsetX, offsetY, 0.0f};
  }
};

// Field pictures: 128-pixel columns, rows centred at row * 160 + 96; battle
// pictures: 256-pixel columns, rows centred at row * 320 + 192.
struct PictureGrid {
  float columnWidth;
  float rowHeight;
  float rowCentre;

  static constexpr PictureGrid Field() { return {128.0f, 160.0f, 96.0f}; }
  static constexpr PictureGrid Battle() { return {256.0f, 320.0f, 192.0f}; }
};

// Draws the set's pieces into the bound render target through the texture
// manager's region drawer; nothing without a texture.
void DrawPartPieceSet(const PartPieceSet& set, const PictureGrid& grid);

// Draws the part sets of one composition and gathers the failure bits of
// the parts whose texture is not built.
class PartComposer {
 public:
  explicit PartComposer(const PictureGrid& grid) : grid_(grid) {}

  void Draw(const dori_parts::Entry& entry, uint32_t bit, PartPieceSet& set) {
    set.texture = dori_parts::Resolve(entry);
    if (set.texture == nullptr) {
      bits_ |= bit;
      return;
    }
    DrawPartPieceSet(set, grid_);
  }
  uint32_t Bits() const { return bits_; }

 private:
  PictureGrid grid_;
  uint32_t bits_ = 0;
};
