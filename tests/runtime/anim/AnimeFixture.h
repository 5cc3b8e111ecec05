// Shared by the animation tests: an animation table built by the writer, a pool, and drawables of a draw manager over a texture manager without pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/compat/d3d9/DeviceFixture.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"

// Rectangles compare field by field in the animation tests.
inline bool operator==(const TexRect& a, const TexRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline std::ostream& operator<<(std::ostream& out, const TexRect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace animtest {

using hgtools::AnimationFrame;
using hgtools::AnimationTableWriter;
constexpr int32_t kNext = AnimationTableWriter::kNext;
constexpr int32_t kStop = tagAnimationTable::kStop;
constexpr int32_t kEnd = tagAnimationTable::kEnd;
constexpr int32_t kLoop = tagAnimationTable::kLoop;
constexpr int32_t kScroll = tagAnimationTable::kScroll;

// A 16 x 16 frame at column u of the sheet.
inline AnimationFrame Cell(float u, int hold, int32_t type, int32_t event = -1) {
  return {.u = u, .v = 0, .w = 16, .h = 16, .hold = hold, .type = type, .event = event};
}

class AnimeTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kOwner = 0x55AA0000u;

  AnimeTest() : holder_(compat::d3d9::RendererKind::None, 1280, 720) {
    graphics_.Init(holder_.device());
    manager_ = std::make_unique<CDrawMgr>(&graphics_);
    drawable_ = manager_->CreateDrawTex(0, kOwner);
    pool_.Create(4);
  }
  ~AnimeTest() override {
    pool_.Release();
    manager_->ReleaseDrawTex(kOwner);
    SetLookFlag(false);
  }

  // The writer's table as the test's animation table, checked as the game loads it.
  void Load(const AnimationTableWriter& writer) {
    hgtools::ContainerWriter list;
    list.Add("anim", "", writer.Bytes());
    table_.Storage().Assign(list.Bytes());
    ASSERT_TRUE(table_.LoadChecked("anim.dat", kAnimationRowSize, "tagAnimationTable"));
  }
  // A slot of the pool on the test's drawable, playing the animation.
  CAnimeSlot* Play(const char* name) {
    CAnimeSlot* slot = nullptr;
    EXPECT_GE(pool_.AddAndGet(&table_, drawable_, "player", &slot), 0);
    if (slot != nullptr) {
      EXPECT_TRUE(slot->SetAnime(name));
    }
    return slot;
  }
  TexRect Source() const {
    const DrawPacket& p = drawable_->packet;
    return {p.srcU, p.srcV, p.srcW, p.srcH};
  }
  TexRect Size() const { return {0, 0, drawable_->packet.width, drawable_->packet.height}; }

  hgtools::ScratchGameFolder folder_;
  testing_graphics::DeviceHolder holder_;
  CWin32Graphics graphics_;
  std::unique_ptr<CDrawMgr> manager_;
  CDrawTex* drawable_ = nullptr;
  CCscvTable table_;
  CAnimePool pool_;
};

}  // namespace animtest
