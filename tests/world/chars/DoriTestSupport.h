// Shared by the hero character tests: the game state on the sample data, the sample item table and a quest root that records what the heroes ask of it.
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
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "tests/support/SampleData.h"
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

// The hero quest's root as the characters see it, installed as layer 1's scene 15.
class FakeQuestRoot : public CSeqSkeleton, public DoriQuestRoot {
 public:
  FakeQuestRoot() {
    hgtools::UnrealTimeTableWriter writer;
    for (const std::string& label : KnownLabels()) writer.Label(label);
    events.Table().Storage().Assign(hgtools::ContainerWriter().Add("labels", "", writer.Bytes()).Bytes());
    events.Load("labels");
    events.SetParallel(true);
    state.events[0] = &events;
    state.questTimer = &timer;
  }

  void Install() {
    CSeqManager& layer = Global::GetInstance()->seqManager->Layer(1);
    layer.scene = this;
    layer.currentSceneId = kDoriRootSceneId;
  }
  void Uninstall() {
    Global* global = Global::Existing();
    if (global == nullptr || global->seqManager == nullptr) return;
    CSeqManager& layer = global->seqManager->Layer(1);
    if (layer.scene != this) return;
    layer.scene = nullptr;
    layer.currentSceneId = 0;
  }

  // The labels started so far, in the order they were started.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (int i = 0; i < events.LabelCount(); ++i) {
      const CUnrealTimeTable::RunSlot* slot = events.Slot(i);
      if (slot != nullptr && slot->active) names.emplace_back(slot->labelName);
    }
    return names;
  }

  DoriRootState& State() override { return state; }
  void AddMessage(const char* text, int) override { messages.emplace_back(text); }
  void ClearMessageWindow() override { ++clears; }
  void RunEventActions(int32_t) override {}
  void RunEventById(CCscvTable*, int32_t eventId) override { eventIds.push_back(eventId); }
  void SendFlagControl(int, bool) override {}
  void RefreshStatusDisplay() override { ++refreshes; }
  bool EventsBusy() override { return false; }
  bool IsOwnHero(const CCharacterSkeleton* character) override { return character == state.ownHero; }
  int ObtainItem(int32_t*, CCscvTable*, int, CCharDori*) override { return 0; }

  DoriRootState state;
  CUnrealTimeTable events;
  CGameTimer timer;
  std::vector<std::string> messages;
  std::vector<int32_t> eventIds;
  int clears = 0;
  int refreshes = 0;
};

// The game state on the sample data, with the sample item table loaded.
class DoriTest : public ::testing::Test {
 protected:
  DoriTest() : previousRoot_(compat::GameRoot()), frameRate_(CurrentGameContext().frameRate) {
    compat::SetGameRoot(hgtest::SampleDataFolder());
    global_ = Global::GetInstance();
    global_->Init();
    items_.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable");
  }
  ~DoriTest() override {
    heroes_.clear();
    root_.Uninstall();
    Global::DeleteInstance();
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

  std::filesystem::path previousRoot_;
  int frameRate_;
  hgtools::LogCapture log_;
  Global* global_ = nullptr;
  CCscvTable items_;
  FakeQuestRoot root_;
  std::vector<std::unique_ptr<CCharDori>> heroes_;
};

}  // namespace doritest
