// The princess group set: a group's leader and ring as the unit table gives them, the leaving protocol, and the bonus and reward of a wiped-out group.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modes/princess/sets/CPrincessGroupSet.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/ActionEngineSetup.h"
#include "world/unit/UnitNameTables.h"

namespace {

namespace f = princessgroupunit;

// The enemy set and battle as the group set sees them: a fixed number of
// enemy records, the bonus kept, rewards recorded.
class RecordingGroupLinks : public PrincessGroupLinks {
 public:
  // The group set sees just the link of an enemy; the unit number and position beside it are there
  // for the tests to read.
  struct Enemy {
    PrincessGroupLink link;
    int32_t unitId = 0;
    Vec2 at;
  };
  // Leaders can be refused on their own, which gives a group that wanted a leader and has none
  // while members could still be made.
  PrincessGroupLink* SpawnLeader(int32_t unitId, const Vec2& at) override {
    if (!leadersWork) return nullptr;
    return Make(unitId, at);
  }
  PrincessGroupLink* SpawnMember(int32_t unitId, const Vec2& at) override { return Make(unitId, at); }
  void AddGroupBonus(int32_t amount) override { bonus += amount; }
  RectF ViewRect() const override { return view; }
  void SpawnUnit(int32_t unitId, const Vec2& at) override { rewards.push_back({{}, unitId, at}); }

  PrincessGroupLink* Make(int32_t unitId, const Vec2& at) {
    // Counts the enemies ever made, so one that leaves its group does not make room for another.
    if (static_cast<int>(enemies.size()) >= freeEnemies) return nullptr;
    enemies.push_back(std::make_unique<Enemy>());
    enemies.back()->unitId = unitId;
    enemies.back()->at = at;
    return &enemies.back()->link;
  }

  int freeEnemies = 100;
  bool leadersWork = true;
  int32_t bonus = 0;
  RectF view{0.0f, 0.0f, 480.0f, 270.0f};
  // Held by pointer because groups keep the addresses of the links, which must not move when the
  // vector grows.
  std::vector<std::unique_ptr<Enemy>> enemies;
  std::vector<Enemy> rewards;
};

class PrincessGroupSetTest : public servicestest::GlobalFixture {
 protected:
  // Unit 50, a group unit with the given fields over a ring of four unit-7
  // members of radius 40 from angle 0, no leader, no reward, bonus 0.
  const UnitRecord& Group(std::vector<hgtools::UnitSpec::Named> named) {
    hgtools::UnitSpec row;
    row.id = 50;
    row.name = "Group";
    row.category = 12;
    row.named = {{f::kLeaderUnitId, 0}, {f::kMemberUnitId, 7}, {f::kMemberCount, 4}, {f::kRingRadius, 40},
                  {f::kStartAngle, 0},   {f::kNoRing, 0},       {f::kRewardUnitId, -1}, {f::kBonus, 0}};
    // The given fields go behind the defaults, and the later entry for a field is the one that
    // counts. A test therefore names just what differs.
    row.named.insert(row.named.end(), named.begin(), named.end());
    // The new table replaces the one from the previous call, so a unit returned earlier is to be
    // used only until the next call.
    reader_ = actiontest::LoadUnitTable({row}, PrincessUnitNames());
    const UnitRecord* unit = reader_ != nullptr ? reader_->FindUnit(50) : nullptr;
    EXPECT_NE(unit, nullptr);
    // Static, since a reference to it is returned; a failed load then shows as a failed
    // expectation and not as a null access.
    static UnitRecord none;
    return unit != nullptr ? *unit : none;
  }

  RecordingGroupLinks links_;
  std::unique_ptr<CUnitTblReader> reader_;
};

// Four members stand 90 degrees apart at 40 from (100, 100), the first at the start angle and the
// rest toward growing y: (140, 100), (100, 140), (60, 100), (100, 60).
TEST_F(PrincessGroupSetTest, MembersStandOnTheRingFromTheStartAngle) {
  struct Case {
    int startAngle;
    std::vector<Vec2> expected;
  };
  const Case cases[] = {
      {0, {{140, 100}, {100, 140}, {60, 100}, {100, 60}}},
      {9000, {{100, 140}, {60, 100}, {100, 60}, {140, 100}}},  // a quarter turn on
  };
  for (const Case& c : cases) {
    RecordingGroupLinks links;
    CPrincessGroupSet set(&links);
    PrincessGroup* group = set.Spawn(Group({{f::kStartAngle, static_cast<double>(c.startAngle)}}), {100, 100});
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(links.enemies.size(), c.expected.size());
    EXPECT_EQ(group->members.count, 4);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Compared with a tolerance because the points come from sines and cosines. The enemies lie
      // in the order they were made, which is the order round the ring.
      EXPECT_NEAR(links.enemies[i]->at.x, c.expected[i].x, 1e-3) << c.startAngle << " member " << i;
      EXPECT_NEAR(links.enemies[i]->at.y, c.expected[i].y, 1e-3) << c.startAngle << " member " << i;
      EXPECT_EQ(links.enemies[i]->unitId, 7);
      EXPECT_EQ(links.enemies[i]->link.group, group);
    }
  }
}

// A no-ring value other than 0, or a count of 0 or less, leaves the ring out. A refused enemy cuts
// it short, and the group lives on with those already placed.
TEST_F(PrincessGroupSetTest, RingIsLeftOutOrCutShort) {
  struct Case {
    const char* what;
    std::vector<hgtools::UnitSpec::Named> named;
    int freeEnemies;
    int members;
  };
  const Case cases[] = {
      {"a no-ring value", {{f::kNoRing, 1}}, 100, 0},
      {"a negative no-ring value", {{f::kNoRing, -3}}, 100, 0},
      {"no members", {{f::kMemberCount, 0}}, 100, 0},
      {"a negative count", {{f::kMemberCount, -2}}, 100, 0},
      {"two enemy records free", {}, 2, 2},
  };
  for (const Case& c : cases) {
    RecordingGroupLinks links;
    links.freeEnemies = c.freeEnemies;
    CPrincessGroupSet set(&links);
    PrincessGroup* group = set.Spawn(Group(c.named), {100, 100});
    ASSERT_NE(group, nullptr) << c.what;
    EXPECT_EQ(group->members.count, c.members) << c.what;
    EXPECT_EQ(static_cast<int>(links.enemies.size()), c.members) << c.what;
  }
}

// Walks a group of three through its end: a member, the leader and the last member leave in turn,
// and the payment comes with the Update after the last one.
TEST_F(PrincessGroupSetTest, LeaderJoinsAndTheGroupWaitsForEveryEnemyToLeave) {
  CPrincessGroupSet set(&links_);
  PrincessGroup* group =
      set.Spawn(Group({{f::kLeaderUnitId, 9}, {f::kMemberCount, 2}, {f::kBonus, 5.9}, {f::kRewardUnitId, 30}}),
                {200, 150});
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(links_.enemies.size(), 3u);
  // The leader is made ahead of the ring, so it is the first enemy.
  PrincessGroupLink* leader = &links_.enemies[0]->link;
  EXPECT_EQ(links_.enemies[0]->unitId, 9);
  EXPECT_EQ(group->leader, leader);
  // Until somebody leaves, the last position is where the leader was placed.
  EXPECT_FLOAT_EQ(group->lastPos.x, 200.0f);
  EXPECT_EQ(group->bonus, 5);  // truncated

  // Leave is static and takes no set; the link itself leads to its group, and it is cut in the
  // call.
  CPrincessGroupSet::Leave(&links_.enemies[2]->link, {10, 20});
  EXPECT_EQ(group->members.count, 1);
  EXPECT_EQ(links_.enemies[2]->link.group, nullptr);
  CPrincessGroupSet::Leave(leader, {30, 40});
  EXPECT_EQ(group->leader, nullptr);
  set.Update();
  // The leader's going is not enough: both the leader and the member list have to be empty.
  EXPECT_EQ(links_.bonus, 0);  // one member left
  CPrincessGroupSet::Leave(&links_.enemies[1]->link, {300, 100});
  CPrincessGroupSet::Leave(&links_.enemies[1]->link, {0, 0});  // a second leave changes nothing
  // The first call had already cut the link, so the second one's (0, 0) does not replace the place
  // where the reward will appear.
  EXPECT_FLOAT_EQ(group->lastPos.x, 300.0f);
  // Leaving does not free the record. The empty group keeps it until Update has paid the bonus and
  // reward.
  EXPECT_EQ(set.FreeCount(), CPrincessGroupSet::kGroups - 1);
  set.Update();
  EXPECT_EQ(links_.bonus, 5);
  ASSERT_EQ(links_.rewards.size(), 1u);
  EXPECT_EQ(links_.rewards[0].unitId, 30);
  EXPECT_FLOAT_EQ(links_.rewards[0].at.x, 300.0f);
  EXPECT_FLOAT_EQ(links_.rewards[0].at.y, 100.0f);
  EXPECT_EQ(set.FreeCount(), CPrincessGroupSet::kGroups);
  set.Update();
  EXPECT_EQ(links_.bonus, 5);  // paid once
}

// The leader is refused and no members are asked for, so the group is empty from the start. Its
// last position is then (0, 0), not the spawn point (100, 100), and the reward is moved from there
// into the view.
TEST_F(PrincessGroupSetTest, EmptyGroupPaysAtOnceWithItsRewardPushedIntoTheView) {
  struct Case {
    const char* what;
    int rewardUnit;
    RectF view;
    size_t rewards;
    Vec2 at;
  };
  // The left and top edges are used as they are, while right and bottom keep 16 free: a view
  // ending at (-20, -30) gives (-36, -46). Reward units 0 and -1 both mean no reward, but the
  // bonus is still paid.
  const Case cases[] = {
      {"view holds (0, 0)", 12, {0, 0, 480, 270}, 1, {0, 0}},
      {"view away from (0, 0)", 12, {100, 50, 580, 320}, 1, {100, 50}},
      {"view left of (0, 0)", 12, {-500, -300, -20, -30}, 1, {-36, -46}},
      {"reward 0", 0, {0, 0, 480, 270}, 0, {}},
      {"reward -1", -1, {0, 0, 480, 270}, 0, {}},
  };
  for (const Case& c : cases) {
    RecordingGroupLinks links;
    links.view = c.view;
    links.leadersWork = false;
    CPrincessGroupSet set(&links);
    ASSERT_NE(set.Spawn(Group({{f::kLeaderUnitId, 9},
                               {f::kMemberCount, 0},
                               {f::kRewardUnitId, static_cast<double>(c.rewardUnit)},
                               {f::kBonus, 3}}),
                        {100, 100}),
              nullptr);
    set.Update();
    EXPECT_EQ(links.bonus, 3) << c.what;
    ASSERT_EQ(links.rewards.size(), c.rewards) << c.what;
    // Without a reward there is no first entry to look at.
    if (c.rewards == 0) continue;
    EXPECT_FLOAT_EQ(links.rewards[0].at.x, c.at.x) << c.what;
    EXPECT_FLOAT_EQ(links.rewards[0].at.y, c.at.y) << c.what;
  }
}

TEST_F(PrincessGroupSetTest, SixtyFifthGroupIsRefusedAndPlacesNothing) {
  CPrincessGroupSet set(&links_);
  // Fetched once for the whole loop, as another call would replace the table behind it.
  const UnitRecord& unit = Group({{f::kMemberCount, 1}});
  for (int i = 0; i < CPrincessGroupSet::kGroups; ++i) ASSERT_NE(set.Spawn(unit, {0, 0}), nullptr) << i;
  const size_t made = links_.enemies.size();
  EXPECT_EQ(set.Spawn(unit, {0, 0}), nullptr);
  // The group record is asked for ahead of the enemies, so a refusal leaves no members standing
  // without a group.
  EXPECT_EQ(links_.enemies.size(), made);
  EXPECT_EQ(set.Active().count, CPrincessGroupSet::kGroups);
  // Groups are walked oldest first: the first spawned is the list's oldest.
  EXPECT_EQ(set.Active().oldest->members.oldest, &links_.enemies[0]->link);
}

}  // namespace
