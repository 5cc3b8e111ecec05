// The fade layer closes each frame by flushing the draw manager: packets of the UI designs make the frame, the button guide's the next one.
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "runtime/GameContext.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/FrameDrawHooks.h"

namespace {

using drawtest::Packet;

// How the game state wires the draw manager into the end of the frame.
class DrawHooks final : public FrameDrawHooks {
 public:
  explicit DrawHooks(CDrawMgr* manager) : manager_(manager) {}
  void RunUIDesigns() override {
    DrawPacket p = Packet(5, 0.0f, 100);
    manager_->EntryPacket(&p);
  }
  void FlushDrawManager() override { manager_->Flush(); }
  void RunButtonGuide() override {
    DrawPacket p = Packet(6, 0.0f, 200);
    manager_->EntryPacket(&p);
  }

 private:
  CDrawMgr* manager_;
};

class FrameFlushTest : public drawtest::DrawFixture {
 protected:
  FrameFlushTest() : hooks_(manager_.get()) { CurrentGameContext() = GameContext{.drawHooks = &hooks_}; }
  ~FrameFlushTest() override { CurrentGameContext() = GameContext{}; }

  std::vector<int32_t> DrawFrame(int32_t sceneTag) {
    DrawPacket scene = Packet(1, 0.0f, sceneTag);
    manager_->EntryPacket(&scene);
    sink_.quads.clear();
    fade_.Draw();
    std::vector<int32_t> tags;
    for (const auto& q : sink_.quads) tags.push_back(q.textureId);
    return tags;
  }

  DrawHooks hooks_;
  CPostSeq fade_;
};

TEST_F(FrameFlushTest, TheGuideOfOneFrameIsDrawnWithTheNext) {
  EXPECT_EQ(DrawFrame(1), (std::vector<int32_t>{1, 100}));
  EXPECT_EQ(DrawFrame(2), (std::vector<int32_t>{2, 100, 200}));
  EXPECT_EQ(manager_->PacketCount(), 1);  // this frame's guide, waiting
}

}  // namespace
