// Packet and manager fixtures shared by the draw tests: a draw manager over a texture manager on a device that draws nothing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "tests/compat/d3d9/DeviceFixture.h"

namespace drawtest {

// A 16 x 16 packet at (tag, 0): its quad's left edge tells which packet it was.
inline DrawPacket Packet(int layer, float depth, int32_t tag = 0, int kind = DrawPacket::kScreenSprite) {
  DrawPacket p{};
  DrawPacket::Setup(&p, kind, layer, tag, static_cast<float>(tag), 0.0f, depth, 0.0f, 0.0f, 16.0f, 16.0f, 0.0f,
                    0.0f, 16.0f, 16.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  return p;
}

class DrawFixture : public ::testing::Test {
 protected:
  DrawFixture() : holder_(compat::d3d9::RendererKind::None, 1280, 720) {
    graphics_.Init(holder_.device());
    manager_ = std::make_unique<CDrawMgr>(&graphics_);
    ringStart_ = font_.NextRingIndex();  // after the construction banner
  }
  ~DrawFixture() override { SetLookFlag(false); }

  // Empties the quad list, flushes the manager, and answers the tags of the quads made.
  std::vector<int32_t> FlushTags() {
    graphics_.FlushQuads();
    manager_->Flush();
    std::vector<int32_t> tags;
    for (int i = 0; i < graphics_.QuadCount(); ++i) tags.push_back(static_cast<int32_t>(Quad(i).vertices[0].x));
    return tags;
  }
  // One packet straight to an empty quad list; its quad.
  const TexQuad& FlushOne(const DrawPacket& packet) {
    graphics_.FlushQuads();
    int index = manager_->FlushPacket(&packet);
    EXPECT_GE(index, 0);
    return Quad(index < 0 ? 0 : index);
  }
  const TexQuad& Quad(int index) const {
    static const TexQuad kNone{};
    const TexQuad* quad = graphics_.Quad(index);
    return quad != nullptr ? *quad : kNone;
  }
  // Debug print lines written since the fixture was made (or since Forget).
  std::vector<std::string> RingLines() const {
    std::vector<std::string> lines;
    for (int i = ringStart_; i != font_.NextRingIndex(); i = (i + 1) % CWin32Font::kRingLines) {
      lines.emplace_back(font_.RingLine(i));
    }
    return lines;
  }
  void ForgetRingLines() { ringStart_ = font_.NextRingIndex(); }

  testing_graphics::DeviceHolder holder_;
  CWin32Graphics graphics_;
  CWin32Font font_;
  std::unique_ptr<CDrawMgr> manager_;
  int ringStart_ = 0;
};

}  // namespace drawtest
