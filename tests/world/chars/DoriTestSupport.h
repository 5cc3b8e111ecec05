// Shared by the hero character tests: the game state on the sample data, the sample item table and a quest root whose event table shows the labels the heroes start.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compat/win32/Path.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "tests/support/SampleData.h"
#include "tests/world/chars/FakeDoriPorts.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/LogCapture.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

namespace doritest {

// Every label a hero starts, so the root can tell which ones ran and in what order.
inline const std::vector<std::string>& KnownLabels() {
  static const std::vector<std::string> labels = {
      "Gold100", "Gold200", "Gold300", "Gold400", "Gold500", "Lv2", "Lv3", "Lv4", "Lv5", "MIGURUMI_HAG",
      "SEA_MIGURUMI_HAG", "MAO_MIGURUMI_HAG", "OUJO_MIGURUMI_HAG"};
  return labels;
}

// The game state on the sample data, with the sample item table loaded.
class DoriTest : public ::testing::Test {
 protected:
  DoriTest() : previousRoot_(compat::GameRoot()), frameRate_(CurrentGameContext().frameRate) {
    compat::SetGameRoot(hgtest::SampleDataFolder());
    global_ = Global::GetInstance();
    global_->Init();
    items_.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable");
    hgtools::UnrealTimeTableWriter writer;
    for (const std::string& label : KnownLabels()) writer.Label(label);
    events_.Table().Storage().Assign(hgtools::ContainerWriter().Add("labels", "", writer.Bytes()).Bytes());
    events_.Load("labels");
    events_.SetParallel(true);
  }
  ~DoriTest() override {
    heroes_.clear();
    Global::DeleteInstance();  // the scene layer deletes the root
    compat::SetGameRoot(previousRoot_);
    CurrentGameContext().frameRate = frameRate_;
    SetLookFlag(false);
  }

  // A hero the fixture keeps and deletes before the game state goes.
  template <class Hero = CCharDoriPlayer>
  Hero* Make() {
    auto* hero = new Hero(&items_, 0);
    heroes_.emplace_back(hero);
    return hero;
  }
  FlagSet& Flags() { return *global_->eventFlags; }

  // The quest root as layer 1's scene 15, with the label table and the quest timer.
  void InstallRoot() {
    root_ = charstest::InstallQuestRoot(*global_);
    root_->state.events[0] = &events_;
    root_->state.questTimer = &timer_;
  }
  // The labels started so far, in the order they were started.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (int i = 0; i < events_.LabelCount(); ++i) {
      const CUnrealTimeTable::RunSlot* slot = events_.Slot(i);
      if (slot != nullptr && slot->active) names.emplace_back(slot->labelName);
    }
    return names;
  }

  std::filesystem::path previousRoot_;
  int frameRate_;
  hgtools::LogCapture log_;
  Global* global_ = nullptr;
  CCscvTable items_;
  CUnrealTimeTable events_;
  CGameTimer timer_;
  charstest::FakeQuestRoot* root_ = nullptr;
  std::vector<std::unique_ptr<CCharDori>> heroes_;
};

}  // namespace doritest
