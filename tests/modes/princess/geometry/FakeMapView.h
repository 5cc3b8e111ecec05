// FakeMapView: a princess map view with a settable visible area, tile grid and trip, registered while it lives.
#pragma once

#include <cstdint>
#include <vector>

#include "modes/princess/geometry/PrincessGeometry.h"

namespace princesstest {

class FakeMapView : public PrincessMapView {
 public:
  // The princess screen: 480 x 270 around the camera at (240, 135).
  FakeMapView() { SetPrincessMapView(this); }
  ~FakeMapView() override { ClearPrincessMapView(this); }
  FakeMapView(const FakeMapView&) = delete;
  FakeMapView& operator=(const FakeMapView&) = delete;

  RectF ViewRect() const override { return view; }
  int WidthInTiles() const override { return width; }
  int HeightInTiles() const override { return height; }
  uint32_t CollisionTile(int column, int row) const override {
    lastColumn = column;
    lastRow = row;
    return tiles.empty() ? 0u : tiles[static_cast<size_t>(row * width + column)];
  }
  int ScrollDirection() const override { return scrollDirection; }
  bool OnReturnTrip() const override { return returnTrip; }
  Vec2 CameraCentre() const override { return camera; }
  Vec2 ScrollStep() const override { return step; }

  // A grid whose tile at (c, r) is r * width + c.
  void NumberTiles(int w, int h) {
    width = w;
    height = h;
    tiles.resize(static_cast<size_t>(w * h));
    for (int i = 0; i < w * h; ++i) tiles[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
  }

  RectF view{0.0f, 0.0f, 480.0f, 270.0f};
  int width = 0;
  int height = 0;
  std::vector<uint32_t> tiles;
  int scrollDirection = 0;
  bool returnTrip = false;
  Vec2 camera{240.0f, 135.0f};
  Vec2 step;
  mutable int lastColumn = -1;
  mutable int lastRow = -1;
};

}  // namespace princesstest
