// Shared by the character tests: the game state with drawing over a texture manager without pixels, sheets loaded into
// slots, and character tables made by the writers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/data/CCscvTable.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/world/chars/FakeDoriPorts.h"
#include "tools/writers/ActionPatternWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ObjectTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "world/effect/EffectPool.h"

namespace charstest {

inline bool operator==(const TexRect& a, const TexRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline std::ostream& operator<<(std::ostream& out, const TexRect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

using hgtools::ActionPatternWriter;
using hgtools::ObjectTableWriter;

class CharsTest : public servicestest::GlobalFixture {
 protected:
  static constexpr int kSheet = 5;

  CharsTest() {
    AddDrawing();
    EffectSetDrawGroup(0);
    EffectRecreateSprites();
  }
  ~CharsTest() override { EffectReleaseSprites(); }

  // A pack of plain pictures of those names and sizes in a texture slot, built.
  void LoadSheet(int slot, std::initializer_list<std::tuple<const char*, uint32_t, uint32_t>> pictures) {
    hgtools::ContainerWriter pack;
    for (const auto& [name, width, height] : pictures) {
      pack.Add(name, "png", hgtools::ImageWriter(width, height, 0xFF808080u).Png());
    }
    const std::string path = "res/texture/sheet" + std::to_string(slot) + ".bin";
    folder_.Write(path, pack.Bytes());
    ASSERT_EQ(graphics_.LoadSlot(path.c_str(), slot), CWin32Graphics::kLoaded);
    BuildAllCats(slot);
  }
  int32_t CellId(int slot, const char* name) { return graphics_.GetCatId(slot, name); }

  void LoadActions(const ActionPatternWriter& actions) {
    ASSERT_TRUE(LoadOwnTable(actionTable_, "ActionPattern.dat", actions.Bytes()));
  }
  // A character made from the row with the action table loaded last.
  void Make(CGeneralChar& character, const OBJECT_TBL& row) {
    row_ = row;
    character.Init(0, kOwner, &row_, &actionTable_);
  }

  static constexpr uint32_t kOwner = 0x7C000000u;
  hgtools::ScratchGameFolder folder_;
  CCscvTable actionTable_;
  OBJECT_TBL row_{};
};

}  // namespace charstest
