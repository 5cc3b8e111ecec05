// The town in online versus play: the hero's walk reported through the root's builder, and the goddess's restore told to every player instead of done at once.
#include <gtest/gtest.h>

#include <vector>

#include "modes/dori/battle/DoriBattlePackets.h"
#include "runtime/services/VersusLink.h"
#include "tests/modes/dori/town/TownFixture.h"

namespace towntest {
namespace {

struct TownPacket {
  GamePacket packet;
  bool reliable;
};

class TownOnlineTest : public TownFixture {
 protected:
  TownOnlineTest() {
    root_->State().online = true;
    VersusLink link;
    link.send = [this](const uint8_t* packet, int, bool reliable) { sent_.push_back({GamePacket::From(packet), reliable}); };
    link.myPlayerNumber = [] { return 0; };
    SetVersusLink(std::move(link));
    TownTableWriter town;
    town.Setting("");
    tagCscvTownTable& row = town.Object(1, 0, 120, 64);
    TownTableWriter::SetEntry(row, 0, CDoriTown::kEntryGoddess, "Goddess", "Pray");
    SetTown(town);
  }
  ~TownOnlineTest() override { SetVersusLink({}); }
  std::vector<TownPacket> OfType(uint8_t type) const {
    std::vector<TownPacket> out;
    for (const TownPacket& each : sent_) {
      if (each.packet.Type() == type) out.push_back(each);
    }
    return out;
  }

  std::vector<TownPacket> sent_;
};

TEST_F(TownOnlineTest, TheWalkIsReportedOnEntryAfterTheWalkInAndTwiceASecond) {
  Start();
  town_->requestInt = 0x103;  // the entrance row; its low byte goes out
  Frame();
  std::vector<TownPacket> walk = OfType(22);
  ASSERT_EQ(walk.size(), 1u);
  EXPECT_EQ(walk[0].packet.U8(10), 3);
  EXPECT_EQ(walk[0].packet.U8(11), 1);
  EXPECT_FALSE(walk[0].reliable);
  town_->frameCount = 1;
  Frames(20);
  walk = OfType(22);
  ASSERT_EQ(walk.size(), 2u);  // the walk-in's end; frame 1 of the main state reports nothing
  EXPECT_EQ(walk[1].packet.U8(11), 0);
  ASSERT_EQ(town_->TownState(), CDoriTown::kMain);
  sent_.clear();
  town_->frameCount = 30;
  Frame();
  EXPECT_EQ(OfType(22).size(), 1u);
}

TEST_F(TownOnlineTest, APrayerTellsEveryPlayerAndWaitsForItsOwnCopy) {
  Hero().SetGold(kGoddessStart);
  Start();
  root_->QuestTimer().SetRemain(12000);
  EXPECT_TRUE(town_->PrayForTime("", "Pray"));
  const std::vector<TownPacket> back = OfType(13);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].packet.U8(10), kGoddessStart / 100);
  EXPECT_TRUE(back[0].reliable);
  EXPECT_EQ(Hero().GetGold(), 0);
  EXPECT_EQ(root_->goddessPrice, kGoddessStart);
  EXPECT_NE(town_->TownState(), CDoriTown::kStartTimeRestore);
  EXPECT_EQ(root_->QuestTimer().GetRemain(), 12000);
}

}  // namespace
}  // namespace towntest
