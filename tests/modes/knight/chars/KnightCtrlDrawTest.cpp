// The knight's HUD: his gauges cut to their share of the full scale, and his body drawn only while he is knocked out.
#include <cmath>

#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/modes/knight/chars/KnightCtrlFixture.h"

namespace knightctrltest {
namespace {

class KnightCtrlDrawTest : public KnightCtrlFixture {
 protected:
  // The width of the HUD packet at that depth, or -1 when none was drawn there.
  float WidthAtDepth(int from, float depth) {
    CDrawMgr& draw = *global_->drawMgr;
    for (int i = from; i < draw.PacketCount(); ++i) {
      const DrawPacket& p = draw.OrderedPacket(i);
      if (std::fabs(p.depth - depth) < 0.001f) return p.width;
    }
    return -1.0f;
  }
};

TEST_F(KnightCtrlDrawTest, TheGaugesShowTheirShareOfTheFullScale) {
  Build();
  ActionActor& actor = Place();
  knight_->stamina = kStamina / 2.0f;
  actor.hp = static_cast<int32_t>(kVitality / 4.0f);
  const int from = global_->drawMgr->PacketCount();
  Knight_Draw(knight_.get());
  EXPECT_FLOAT_EQ(WidthAtDepth(from, 300.0f), 160.0f);
  EXPECT_FLOAT_EQ(WidthAtDepth(from, 300.1f), 80.0f);
  EXPECT_FLOAT_EQ(WidthAtDepth(from, 300.2f), 40.0f);
  // Knocked out, the stamina and HP bars that are empty are not drawn.
  actor.hp = 0;
  knight_->stamina = 0.0f;
  const int next = global_->drawMgr->PacketCount();
  Knight_Draw(knight_.get());
  EXPECT_EQ(WidthAtDepth(next, 300.1f), -1.0f);
  EXPECT_EQ(WidthAtDepth(next, 300.2f), -1.0f);
}

TEST_F(KnightCtrlDrawTest, HisBodyIsLeftBehindOnlyWhileHeIsKnockedOut) {
  Build();
  Place();
  const int from = global_->drawMgr->PacketCount();
  Knight_DrawAfterimage(knight_.get());
  EXPECT_EQ(global_->drawMgr->PacketCount(), from);
  knight_->state = KnightCtrl::kSpirit;
  knight_->afterimageTex->packet.textureId = 5;
  Knight_DrawAfterimage(knight_.get());
  EXPECT_EQ(global_->drawMgr->PacketCount(), from + 1);
}

}  // namespace
}  // namespace knightctrltest
