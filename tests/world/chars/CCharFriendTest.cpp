// Tests of the companion: set-up from its character row with its own status block, actions and sprite.
#include "world/chars/CCharFriend.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ActionPatternWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ObjectTableWriter.h"

namespace {

using hgtools::ActionPatternWriter;
using hgtools::ObjectTableWriter;

class FriendTest : public servicestest::GlobalFixture {
 protected:
  FriendTest() { AddDrawing(); }

  // The action table from its records, loaded as the game loads it; a table
  // can also state half the record size and twice the count over the same bytes.
  void LoadActions(const ActionPatternWriter& writer, bool halfRecords = false) {
    std::vector<uint8_t> bytes = writer.Bytes();
    if (halfRecords) {
      const uint32_t size = sizeof(ActionRecord) / 2;
      const uint32_t count = writer.Count() * 2;
      std::memcpy(bytes.data() + 4, &size, sizeof size);
      std::memcpy(bytes.data() + 8, &count, sizeof count);
    }
    actions_.Storage().Assign(hgtools::ContainerWriter().Add("ActionPattern", "", bytes).Bytes());
    actions_.Load("ActionPattern.dat");
  }
  static OBJECT_TBL FriendRow() {
    OBJECT_TBL row = ObjectTableWriter::Row(12, "companion name long", 30);
    row.hp = 80, row.atk = 9, row.def = 7;
    row.frameLength = 12;
    row.cellUnit = 1;
    row.actions[0] = 501;
    row.actions[1] = -1;
    row.actions[2] = 502;
    return row;
  }

  CCscvTable actions_;
};

TEST_F(FriendTest, InitKeepsTheRowItsStatusActionsAndSprite) {
  LoadActions(ActionPatternWriter()
                  .Add(ActionPatternWriter::Record(500, "wait", 2))
                  .Add(ActionPatternWriter::Record(501, "walk", 2))
                  .Add(ActionPatternWriter::Record(502, "fall", 2)));
  const OBJECT_TBL row = FriendRow();
  CCharFriend companion;
  for (int32_t word : companion.status) EXPECT_EQ(word, 0);
  companion.Init(2, 0x10000, &row, &actions_);

  EXPECT_EQ(companion.GetRow(), &row);
  EXPECT_STREQ(companion.GetName(), "companion name ");  // the skeleton keeps 15 characters
  EXPECT_EQ(companion.status[kStatHp], 80);
  EXPECT_EQ(companion.status[kStatAtk], 9);
  for (int i = 0; i < kStatCount; ++i) EXPECT_EQ(companion.status[i], companion.attributes[i]) << i;
  EXPECT_FLOAT_EQ(companion.frameCount, 2.0f);
  EXPECT_FLOAT_EQ(companion.frameLength, 12.0f);
  ASSERT_NE(companion.sprite, nullptr);
  EXPECT_EQ(companion.sprite->packet.kind, DrawPacket::kWorldOutlined);
  EXPECT_EQ(companion.sprite->OwnerId(), 0x10000u);
  EXPECT_EQ(companion.actionCount, 3);
  EXPECT_EQ(companion.current[0], 1);
  EXPECT_EQ(companion.current[1], -1);
  EXPECT_EQ(companion.current[2], 2);

  // Set up again: the old sprite goes back to the pool, none is left behind.
  const int live = global_->drawMgr->LiveDrawTexCount();
  companion.Init(2, 0x10000, &row, &actions_);
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), live);
  ASSERT_NE(companion.sprite, nullptr);
  // A scene releasing its owner id first leaves the companion nothing to give back twice.
  global_->drawMgr->ReleaseDrawTex(0x10000);
  companion.ReleaseSprite();
  EXPECT_EQ(companion.sprite, nullptr);
}

TEST_F(FriendTest, AnEmptyRowOrAForeignTableGivesNothingToRun) {
  OBJECT_TBL empty = FriendRow();
  empty.id = -1;
  CCharFriend untouched;
  untouched.Init(2, 0x10000, &empty, &actions_);
  untouched.Init(2, 0x10000, nullptr, &actions_);
  EXPECT_EQ(untouched.GetRow(), nullptr);
  EXPECT_EQ(untouched.sprite, nullptr);

  // Records of another size are not taken as action records.
  LoadActions(ActionPatternWriter().Add(ActionPatternWriter::Record(501, "walk", 2)), true);
  ASSERT_EQ(actions_.GetNum(), 2u);
  const OBJECT_TBL row = FriendRow();
  CCharFriend companion;
  companion.Init(2, 0x10000, &row, &actions_);
  EXPECT_EQ(companion.actionCount, 0);
  EXPECT_EQ(companion.current[0], -1);
}

TEST_F(FriendTest, CompanionsComeAndGoAsOneArray) {
  const OBJECT_TBL row = FriendRow();
  const int before = global_->drawMgr->LiveDrawTexCount();
  auto* companions = new CCharFriend[3];
  for (int i = 0; i < 3; ++i) companions[i].Init(2, 0x10000, &row, nullptr);
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 3);
  delete[] companions;
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before);
}

}  // namespace
