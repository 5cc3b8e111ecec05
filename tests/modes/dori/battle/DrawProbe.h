// Helpers of the battle drawing tests: a character that counts how it is drawn, and tiny picture sheets in texture slots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/graphics/CWin32Graphics.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "world/chars/CCharacterSkeleton.h"

namespace battletest {

// A character that only counts how the battle draws it.
class DrawProbe : public CCharacterSkeleton {
 public:
  void Place() override { ++placed; }
  void DrawShadowAtGround(float /*groundY*/) override { ++shadows; }
  int placed = 0;
  int shadows = 0;
};

// A pack of grey pictures of those names loaded into the texture slot, none built.
inline void LoadSheet(CWin32Graphics& graphics, hgtools::ScratchGameFolder& folder, int slot,
                      std::initializer_list<const char*> names) {
  hgtools::ContainerWriter pack;
  for (const char* name : names) pack.Add(name, "png", hgtools::ImageWriter(4, 4, 0xFF808080u).Png());
  const std::string path = "res/texture/battle" + std::to_string(slot) + ".bin";
  folder.Write(path, pack.Bytes());
  ASSERT_EQ(graphics.LoadSlot(path.c_str(), slot), CWin32Graphics::kLoaded);
}

inline bool IsBuilt(CWin32Graphics& graphics, int slot, const char* name) {
  const CatEntry* entry = graphics.FindCatEntry(slot, name);
  return entry != nullptr && entry->texture != nullptr;
}

}  // namespace battletest
