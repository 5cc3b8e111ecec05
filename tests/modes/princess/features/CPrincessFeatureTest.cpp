// The princess stage feature base: its place in the root's registry, its stored request and the do-nothing operations a feature may leave alone.
#include <gtest/gtest.h>

#include <memory>

#include "modes/princess/features/CPrincessFeature.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sprites/CPrincessAutoControl.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace {

// A feature that walks its body, as the stage features do.
class WalkingFeature : public CPrincessFeature {
 public:
  // Starting the walk leaves body where it is; the position changes when Update steps it, so a
  // fresh MoveTo already counts as moving.
  void MoveTo(const Vec2& position, float speed) override { walk.Start(position, body, speed); }
  bool IsMoving() const override { return walk.IsMoving(); }
  void Update() override { walk.Step(&body); }
  Vec2 GetPosition() const override { return body; }
  CPrincessAutoControl walk;
  Vec2 body;
};

using PrincessFeatureTest = princesstest::PrincessRootFixture;

// Covers the overlap of two features. The newest one takes the registry slot, and a feature that
// is destroyed may empty the slot only if it still holds it itself.
TEST_F(PrincessFeatureTest, RegistersWhileItLivesAndAnOlderOneGoingLeavesItsSuccessor) {
  EXPECT_EQ(GetPrincessFeature(), nullptr);
  auto first = std::make_unique<CPrincessFeature>();
  EXPECT_EQ(Root().registry.feature, first.get());
  {
    CPrincessFeature second;
    EXPECT_EQ(GetPrincessFeature(), &second);
    // The older feature dies while the newer one is registered. If its destructor cleared the slot
    // without comparing, the root would lose a live feature here.
    first.reset();
    EXPECT_EQ(GetPrincessFeature(), &second);
  }
  // The second feature went out of scope at the brace above while it held the slot, so this time
  // the slot is emptied and no dangling pointer stays behind.
  EXPECT_EQ(Root().registry.feature, nullptr);
}

TEST_F(PrincessFeatureTest, BaseKeepsTheRequestAndDoesNothingElse) {
  CPrincessFeature feature;
  EXPECT_FALSE(feature.requested);
  EXPECT_EQ(feature.requestA, 0.0f);
  feature.Update();
  feature.Draw(nullptr, nullptr, nullptr);
  feature.MoveTo({5, 5}, 1.0f);
  feature.SetActive(true);
  feature.SetAngle(1.0f);
  feature.Trigger();
  EXPECT_FALSE(feature.IsMoving());
  EXPECT_EQ(feature.GetPosition().x, 0.0f);
  EXPECT_EQ(feature.GetPosition().y, 0.0f);
  // None of the calls above counts as a request; Setup below is what raises the flag and stores
  // its arguments.
  EXPECT_FALSE(feature.requested);

  feature.Setup({12.0f, -3.0f}, 4, 1.5f, 2.5f, -7.0f);
  EXPECT_TRUE(feature.requested);
  EXPECT_EQ(feature.requestPos.x, 12.0f);
  EXPECT_EQ(feature.requestPos.y, -3.0f);
  EXPECT_EQ(feature.requestMode, 4);
  EXPECT_EQ(feature.requestA, 1.5f);
  EXPECT_EQ(feature.requestB, 2.5f);
  EXPECT_EQ(feature.requestC, -7.0f);
}

TEST_F(PrincessFeatureTest, MovingIsReadThroughTheRoot) {
  EXPECT_FALSE(IsPrincessFeatureMoving()) << "no feature";
  WalkingFeature feature;
  // Four units at two a frame take exactly two updates: after the first the body is at 2 and still
  // moving, after the second it is at 4 and at rest.
  feature.MoveTo({4.0f, 0.0f}, 2.0f);
  EXPECT_TRUE(IsPrincessFeatureMoving());
  feature.Update();
  EXPECT_TRUE(IsPrincessFeatureMoving());
  feature.Update();
  EXPECT_FALSE(IsPrincessFeatureMoving());
  EXPECT_EQ(GetPrincessFeature()->GetPosition().x, 4.0f);
}

}  // namespace
