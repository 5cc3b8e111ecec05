// The part drawer tests' fixture: a texture manager on a device of the chosen renderer, the sample player part packs loaded, a draw manager, and target pixel read-backs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "compat/image/ImageCodec.h"
#include "compat/win32/Path.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tests/support/SampleData.h"
#include "world/draw/CTextureBank.h"

namespace drawtest {

// The sample packs of the player parts, as the hero's texture list and the
// fixed battle rows name them.
struct PartPackFile {
  const char* path;
  int slot;
};
inline constexpr PartPackFile kPartPacks[] = {
    {"res/texture/yushaTex/charafld/field_head.bin", 47},    {"res/texture/yushaTex/charafld/field_body.bin", 49},
    {"res/texture/yushaTex/charafld/field_right.bin", 51},   {"res/texture/yushaTex/charafld/field_left.bin", 53},
    {"res/texture/yushaTex/charafld/field_foot.bin", 55},    {"res/texture/yushaTex/charafld/field_ride.bin", 57},
    {"res/texture/yushaTex/charabtl/battle_head.bin", 48},   {"res/texture/yushaTex/charabtl/battle_body.bin", 50},
    {"res/texture/yushaTex/charabtl/battle_right.bin", 52},  {"res/texture/yushaTex/charabtl/battle_left.bin", 54},
    {"res/texture/yushaTex/charabtl/battle_foot.bin", 56},   {"res/texture/yushaTex/charabtl/battle_ride.bin", 58},
    {"res/texture/yushaTex/charafld/special_parts.bin", 100},
};

// The sample part colours (see tools/sample/SamplePlayerParts.cpp).
inline constexpr uint32_t kHeadColour = 0xFFE0C040u;
inline constexpr uint32_t kBaseColour = 0xFF808080u;
inline constexpr uint32_t kBodyColour = 0xFF3050D0u;
inline constexpr uint32_t kRightColour = 0xFFD03030u;
inline constexpr uint32_t kLeftColour = 0xFF30B040u;
inline constexpr uint32_t kFootColour = 0xFF805020u;
inline constexpr uint32_t kRideColour = 0xFF9040B0u;
inline constexpr uint32_t kFrontColour = 0xFFC080E0u;
inline constexpr uint32_t kModeColour = 0xFFD0D0D0u;
// The colour of numbered look n of a part.
inline uint32_t Look(uint32_t base, int n) { return base + static_cast<uint32_t>((n % 16) * 0x00080808); }

class PartsFixture : public ::testing::Test {
 protected:
  explicit PartsFixture(compat::d3d9::RendererKind kind = compat::d3d9::RendererKind::None, bool classic = false)
      : previousRoot_(compat::GameRoot()), holder_(kind, 1280, 720) {
    SetClassicLook(classic);
    compat::SetGameRoot(hgtest::SampleDataFolder());
    graphics_.Init(holder_.device());
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&graphics_);
    LoadPacks();
  }
  ~PartsFixture() override {
    CTextureBank::Destroy();
    Global::DeleteInstance();
    SetClassicLook(false);
    compat::SetGameRoot(previousRoot_);
  }

  void LoadPacks() {
    for (const PartPackFile& pack : kPartPacks) {
      graphics_.ReleaseSlotTextures(pack.slot);
      graphics_.LoadSlot(pack.path, pack.slot);
      ASSERT_FALSE(graphics_.Slot(pack.slot).entries.empty()) << pack.path;
    }
  }
  // Switches the look and loads the packs of that look.
  void UseLook(bool classic) {
    SetClassicLook(classic);
    LoadPacks();
  }

  CatEntry* Entry(int slot, const char* name) { return graphics_.FindCatEntry(slot, name); }
  int References(int slot, const char* name) {
    CatEntry* entry = Entry(slot, name);
    return entry != nullptr && entry->texture != nullptr ? entry->referenceCount : 0;
  }
  bool Built(int slot, const char* name) { return References(slot, name) > 0; }

  // The pixels of a texture id (a render target or a sub-texture).
  compat::image::Image Pixels(int32_t id) {
    compat::image::Image image;
    compat::d3d9::Texture* texture = graphics_.GetTexture(id);
    if (texture == nullptr) return image;
    compat::d3d9::Surface* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    holder_.device()->ReadSurface(surface, image);
    if (surface != nullptr) surface->Release();
    return image;
  }

  std::filesystem::path previousRoot_;
  testing_graphics::DeviceHolder holder_;
  CWin32Graphics graphics_;
  Global* global_ = nullptr;
};

// Colours within a small tolerance per channel (filtering and blending).
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 6) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (a - e > tolerance || e - a > tolerance) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace drawtest
