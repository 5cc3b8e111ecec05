// Tests of the goddess: where she enters per stage direction, hovering and staying while offerings fly, leaving and coming back, at most eight offerings, and drawing nothing while away.
#include <gtest/gtest.h>

#include <vector>

#include "modes/princess/goddess/CPrincessGoddess.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

using princesstest::FakeMapView;

// Runs the goddess frame by frame with a fake princess position and a fake map, and checks her
// states, her place and the offerings on their way to her. A test sets presenceRequest and calls
// Update, which moves her between away, present and leaving; React launches an offering, which
// later Updates carry to her. The fake links record the sounds, and the map's camera centre and
// scroll step decide where she enters and how she drifts.
class FakeGoddessLinks : public PrincessGoddessLinks {
 public:
  Vec2 PrincessPosition() const override { return princess; }
  void PlaySound(int number) override { sounds.push_back(number); }

  Vec2 princess{240.0f, 135.0f};
  std::vector<int> sounds;
};

class GoddessTest : public princesstest::PrincessRootFixture {
 protected:
  GoddessTest() { goddess_.Reset(); }

  // Registers itself as the princess map view when built; being declared before goddess_, it also
  // outlives her.
  FakeMapView map_;
  FakeGoddessLinks links_;
  CPrincessGoddess goddess_{&links_};
};

// She enters on the side of the camera centre where the princess stands: 135 above or 235 below it
// in horizontal stages, 290 to either side in vertical ones. A princess exactly on the centre, x =
// 240 in the last row, counts as right of it.
TEST_F(GoddessTest, SheEntersJustOutsideTheViewOnThePrincesssSide) {
  struct Case {
    const char* what;
    int direction;
    Vec2 princess;
    Vec2 expected;
  };
  // The camera centre is (240, 135).
  const Case cases[] = {
      {"horizontal, the princess above the centre", 0, {300.0f, 100.0f}, {300.0f, 0.0f}},
      {"horizontal, the princess below the centre", 1, {300.0f, 200.0f}, {300.0f, 370.0f}},
      {"vertical, the princess left of the centre", 2, {100.0f, 80.0f}, {-50.0f, 80.0f}},
      {"vertical, the princess right of the centre", 3, {240.0f, 80.0f}, {530.0f, 80.0f}},
  };
  for (const Case& c : cases) {
    // Has to drop the last case's presenceRequest too, or the first Update would already bring her
    // in.
    goddess_.Reset();
    map_.scrollDirection = c.direction;
    links_.princess = c.princess;
    goddess_.Update();
    EXPECT_EQ(goddess_.GetState(), CPrincessGoddess::kAway) << "not wanted: " << c.what;
    goddess_.presenceRequest = 1;
    goddess_.Update();
    EXPECT_EQ(goddess_.GetState(), CPrincessGoddess::kPresent) << c.what;
    EXPECT_FLOAT_EQ(goddess_.Head().x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(goddess_.Head().y, c.expected.y) << c.what;
    EXPECT_FLOAT_EQ(goddess_.Head().height, CPrincessGoddess::kHoverHeight) << c.what;
  }
}

TEST_F(GoddessTest, SheWaitsForEveryOfferingBeforeLeavingAndComesBackWhenWantedAgain) {
  links_.princess = {300.0f, 100.0f};
  goddess_.presenceRequest = 1;
  goddess_.Update();  // enters at (300, 0)
  goddess_.React();   // bought while she is still flying in
  ASSERT_EQ(goddess_.Flying().count, 1);
  EXPECT_EQ(links_.sounds, std::vector<int>{CPrincessGoddess::kOfferingSound});
  goddess_.presenceRequest = 0;  // the princess steps off the tile
  map_.step = {2.0f, 0.0f};
  int frames = 0;
  // The limit of 100 frames makes an offering that never arrives fail the check below instead of
  // hanging the test.
  while (goddess_.Flying().count > 0 && frames < 100) {
    goddess_.Update();
    ++frames;
    if (goddess_.Flying().count > 0) {
      EXPECT_EQ(goddess_.GetState(), CPrincessGoddess::kPresent) << "frame " << frames;
    }
  }
  ASSERT_EQ(goddess_.Flying().count, 0) << "the offering reached her";
  EXPECT_GT(goddess_.Head().y, 0.0f) << "she eased towards the princess meanwhile";
  // The princess stands at x = 300 throughout, the same x at which the goddess entered, so the
  // gain comes from the scroll step of 2 a frame.
  EXPECT_GT(goddess_.Head().x, 300.0f) << "and rode the scroll";
  // The request has been 0 since the purchase; with no offering left, this is the Update that lets
  // her go.
  goddess_.Update();
  EXPECT_EQ(goddess_.GetState(), CPrincessGoddess::kLeaving);
  goddess_.Update();
  const float y = goddess_.Head().y;
  EXPECT_LT(y, links_.princess.y) << "off upwards: the camera centre is below the princess";
  goddess_.presenceRequest = 1;
  goddess_.Update();
  EXPECT_EQ(goddess_.GetState(), CPrincessGoddess::kPresent) << "wanted again on her way out";
  goddess_.presenceRequest = 0;
  for (int i = 0; i < 200 && goddess_.GetState() != CPrincessGoddess::kAway; ++i) goddess_.Update();
  EXPECT_EQ(goddess_.GetState(), CPrincessGoddess::kAway) << "gone once far off screen";
}

TEST_F(GoddessTest, AtMostEightOfferingsFlyAndTheyAreDrawnJustBehindHer) {
  goddess_.presenceRequest = 1;
  goddess_.Update();
  // Ten calls for eight places: the last two find no free record and change nothing.
  for (int i = 0; i < CPrincessGoddess::kOfferings + 2; ++i) goddess_.React();
  EXPECT_EQ(goddess_.Flying().count, CPrincessGoddess::kOfferings);
  EXPECT_EQ(links_.sounds.size(), static_cast<size_t>(CPrincessGoddess::kOfferings)) << "no sound without a record";

  CDrawMgr& manager = *global_->drawMgr;
  DrawPacket packet{};
  DrawPacket::Setup(&packet, DrawPacket::kWorldSprite, 2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFFFFu,
                    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  goddess_.Draw(&packet, &manager, nullptr);
  // No unit table: the head and the offerings are reset sprites, not shown;
  // the halo is always drawn.
  ASSERT_EQ(manager.PacketCount(), 1);
  const DrawPacket& halo = manager.OrderedPacket(0);
  EXPECT_EQ(halo.layer, 3);
  EXPECT_EQ(halo.textureId, CPrincessGoddess::kHaloTexture);
  EXPECT_EQ(halo.blend, DrawPacket::kBlendOne);
  EXPECT_EQ(halo.colour[0], 0x00FFFFFFu);
  // Draw borrows the caller's packet for the halo, so layer, blend and colours have to be back at
  // their Setup values for whatever is drawn next.
  EXPECT_EQ(packet.layer, 2);
  EXPECT_EQ(packet.blend, DrawPacket::kBlendAlpha);
  EXPECT_EQ(packet.colour[3], 0xFFFFFFFFu);
  const PrincessOffering* first = goddess_.Flying().oldest;
  EXPECT_FLOAT_EQ(first->z, 100.0f / 0.0002f - 1.0f) << "an offering on the ground sorts just behind her";

  goddess_.Reset();
  EXPECT_EQ(goddess_.Flying().count, 0) << "a new stage starts without offerings";
  // Clears the halo packet from the first draw, which would otherwise still be counted.
  manager.Flush();
  goddess_.Draw(&packet, &manager, nullptr);
  EXPECT_EQ(manager.PacketCount(), 0) << "nothing while she is away";
}

TEST_F(GoddessTest, SheRegistersWhileSheLives) {
  EXPECT_EQ(Root().registry.goddess, &goddess_);
  {
    // The newer goddess takes over the registry entry and clears it when destroyed; the older one
    // is not put back, although she still lives.
    CPrincessGoddess second;
    EXPECT_EQ(Root().registry.goddess, &second);
  }
  EXPECT_EQ(Root().registry.goddess, nullptr);
}

}  // namespace
