// A quest root on layer 1 with a town table, an item table and the string list's service texts, for tests that run a town through its frames.
#pragma once

#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/util/cMovableNode.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TownTableWriter.h"

namespace towntest {

constexpr int32_t kGoddessStart = 100;
constexpr int32_t kGoddessStep = 50;
constexpr int32_t kRestoreFrames = 6;
// Item numbers that also serve as positions in the constructor's item list, so the rows there must
// stay in this order.
constexpr int kHerb = 1;
constexpr int kSword = 2;
constexpr int32_t kHerbPrice = 10;

// A test fills a table with SetTown, then calls Start or StandAt, and may then press entries with
// Use. Start reads the table, so SetTown has to come first.
class TownFixture : public roottest::PlayedSceneFixture {
 protected:
  TownFixture() {
    // Rows are filled by position. Row 3 is left at 0, which makes the sky period 0; the drawing
    // test asserts that, so giving the row a value would break it.
    std::vector<tagCscvBallance> balance(36, roottest::BalanceRow("", 0.0f));
    balance[2] = roottest::BalanceRow("goddess", kGoddessStart, kGoddessStep);
    balance[4] = roottest::BalanceRow("restore", kRestoreFrames);
    balance[35] = roottest::BalanceRow("dash", 0.0f, 10.0f);
    balance.push_back(roottest::BalanceRow("CureMoneyRatio", 5.0f));
    Balance(balance);
    SettingTexts({{"BuyItem", "Bought %s for %d"},
                  {"Possessed", "%s is yours %s"},
                  {"ShopPocketMax", "No room for %s %n"},
                  {"MoneyEmpty", "MoneyEmpty"},
                  {"HpIsMax", "HpIsMax"},
                  {"CureHP", "CureHP"},
                  {"TimeIsMax", "TimeIsMax"},
                  {"TimeLeap", "TimeLeap"},
                  {"FeelEasy", "FeelEasy"},
                  {"SoldOut", "SOLD"},
                  {"Speech", "Hello\nthere"}});
    root_ = SeatRoot(CDoriTown::kSceneId);
    root_->goddessPrice = kGoddessStart;
    Hero().SetTrump(true);
    Hero().SetGold(0);

    std::vector<DoriItemRow> items = {doritest::Item(0, 0, 0), doritest::Item(kHerb, 1, kHerbPrice, 30),
                                      doritest::Item(kSword, 2, kHerbPrice)};
    std::snprintf(items[kHerb].name, sizeof items[kHerb].name, "Herb");
    std::snprintf(items[kSword].name, sizeof items[kSword].name, "Sword");
    hgtools::TableWriter writer(sizeof(DoriItemRow));
    for (const DoriItemRow& row : items) writer.AddRecord(row);
    CCscvTable& itemTable = root_->tables[CDoriZemra::kItemSlot];
    itemTable.Storage().Assign(roottest::DictionaryOf({{"Item", writer.Bytes()}}));
    // An EXPECT rather than an ASSERT, because gtest's ASSERT macros return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(itemTable.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable"));
    root_->State().itemTable = &itemTable;
  }
  ~TownFixture() override {
    // The layer holds a plain pointer to the town, so it is cleared before the town is destroyed.
    Layer(2).scene = nullptr;
    town_.reset();
  }
  // Dereferences town_, which is empty until Start has run.
  CSeqSkeleton& PlayedScene() override { return *town_; }

  // Town table slot i named name.
  void SetTown(const hgtools::TownTableWriter& writer, int slot = 0, const char* name = "town00") {
    CCscvTable& table = *root_->TownTable(slot);
    // Drops the rows of an earlier town, so one test can load several tables in turn.
    table.Release();
    table.Storage().Assign(roottest::DictionaryOf({{name, writer.Bytes()}}));
    EXPECT_TRUE(table.LoadChecked(name, sizeof(tagCscvTownTable), "tagCscvTownTable"));
  }
  // A town seated on layer 2 and started with the request integer.
  CDoriTown& Start(int request = -1) {
    Layer(2).scene = nullptr;
    town_.reset();
    town_ = std::make_unique<CDoriTown>();
    // The new town is seated before Init, so it is already the layer's scene while Init runs.
    Layer(2).scene = town_.get();
    result_ = town_->Init(request, "");
    return *town_;
  }
  // Started and walked in, standing at x (screen units of the hero's node).
  CDoriTown& StandAt(float x, int request = -1) {
    Start(request);
    // Twenty frames outlast the walk-in. The hero is moved only after that, and one more frame
    // lets the town react to the new position.
    Frames(20);
    Hero().GetNode()->SetPos(x, Hero().GetNode()->y);
    Frame();
    return *town_;
  }
  // Presses the key of entry 0 or 1 for one frame.
  void Use(int entry) {
    Hold({CDoriTown::kEntryKeys[entry]});
    Frame();
    // The key is released for a frame so that the next Use is a fresh press.
    Hold({CDoriTown::kEntryKeys[entry]}, false);
    Frame();
  }
  // The log's newest lines, newest last.
  std::vector<std::string> Log(int n) {
    std::vector<std::string> lines;
    for (int i = root_->NewestLogIndex() - n + 1; i <= root_->NewestLogIndex(); ++i) {
      // Positions before the log's start are skipped, so the result can be shorter than n: with
      // newest index 1 and n 3, i runs over -1, 0 and 1 and two lines come back.
      if (i >= 0) lines.emplace_back(root_->LogEntry(i).text);
    }
    return lines;
  }

  // Owns the town; layer 2 only points to it.
  std::unique_ptr<CDoriTown> town_;
  int result_ = 0;
};

}  // namespace towntest
