// Packet and manager fixtures shared by the draw tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "RecordingQuadSink.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "tools/writers/LogCapture.h"

namespace drawtest {

// A 16 x 16 packet whose texture id tags it.
inline DrawPacket Packet(int layer, float depth, int32_t tag = 0, int kind = DrawPacket::kScreenSprite) {
  DrawPacket p{};
  DrawPacket::Setup(&p, kind, layer, tag, 0.0f, 0.0f, depth, 0.0f, 0.0f, 16.0f, 16.0f, 0.0f, 0.0f, 16.0f, 16.0f, 1.0f,
                    1.0f, 0.0f, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  return p;
}

class DrawFixture : public ::testing::Test {
 protected:
  DrawFixture() {
    manager_ = std::make_unique<CDrawMgr>(&sink_);
    log_.Clear();  // the construction banner
  }

  // Texture tags of the quads made by one flush.
  std::vector<int32_t> FlushTags() {
    sink_.quads.clear();
    manager_->Flush();
    std::vector<int32_t> tags;
    for (const RecordedQuad& q : sink_.quads) tags.push_back(q.textureId);
    return tags;
  }

  hgtools::LogCapture log_;
  RecordingQuadSink sink_;
  std::unique_ptr<CDrawMgr> manager_;
};

}  // namespace drawtest
