// The fade layer closes each frame by flushing the draw manager: packets of the UI designs make the frame, the button guide's the next one.
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/FrameDrawHooks.h"

namespace {

using drawtest::Packet;

// UI designs and a button guide that enter one packet each; the flush between
// them is the hooks' own, through the game state's draw manager. The fade's
// own quads and the final draw are left out, so the test reads the packets'
// quads still queued.
class DrawHooks final : public FrameDrawHooks {
 public:
  explicit DrawHooks(CDrawMgr* manager) : manager_(manager) {}
  void RunUIDesigns() override {
    DrawPacket p = Packet(5, 0.0f, 100);
    manager_->EntryPacket(&p);
  }
  void RunButtonGuide() override {
    DrawPacket p = Packet(6, 0.0f, 200);
    manager_->EntryPacket(&p);
  }
  void QueueUntexturedQuad(float, float, float, float, uint32_t) override {}
  void FlushQuads() override {}

 private:
  CDrawMgr* manager_;
};

class FrameFlushTest : public drawtest::DrawFixture {
 protected:
  FrameFlushTest() : hooks_(manager_.get()) {
    CurrentGameContext() = GameContext{.drawHooks = &hooks_};
    Global::GetInstance()->drawMgr = manager_.get();
  }
  ~FrameFlushTest() override {
    Global::GetInstance()->drawMgr = nullptr;  // the fixture's own
    Global::DeleteInstance();
    CurrentGameContext() = GameContext{};
  }

  std::vector<int32_t> DrawFrame(int32_t sceneTag) {
    DrawPacket scene = Packet(1, 0.0f, sceneTag);
    manager_->EntryPacket(&scene);
    graphics_.FlushQuads();
    fade_.Draw();
    std::vector<int32_t> tags;
    for (int i = 0; i < graphics_.QuadCount(); ++i) tags.push_back(static_cast<int32_t>(Quad(i).vertices[0].x));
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

TEST_F(FrameFlushTest, WithoutADrawManagerTheFrameStillCloses) {
  Global::GetInstance()->drawMgr = nullptr;
  FrameDrawHooks none;
  none.FlushDrawManager();
  fade_.Draw();
  EXPECT_EQ(manager_->PacketCount(), 2);  // the designs' and the guide's, never flushed
}

}  // namespace
