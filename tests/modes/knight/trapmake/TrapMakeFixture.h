// The trap-making tests' fixture: a seated knight root with a save record, a stage row and five makable tools, the balance rows and guide texts in the dictionary, and a night run frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "modes/knight/trapmake/CKnightTrapMake.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/knight/root/KnightRootFixture.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace trapmaketest {

inline constexpr int kRequestInt = 7;

struct TrapNight {
  float budget = 100.0f;
  int32_t guts = 0;
  int32_t levels[CKnightTrapMake::kTools] = {1, 1, 1, 1, 1};
  int32_t stage = 3;
  bool firstStageCleared = true;
  std::string scarecrowGuide = "Set a scarecrow\nto lure the enemy.";
};

class TrapMakeFixture : public knightroottest::KnightRootFixture {
 protected:
  ~TrapMakeFixture() override {
    // The scene goes before the root and the game state it talks to.
    scene_.reset();
  }

  // The root, the tables and the scene's Init, as the stage select's request would start it.
  void Start(const TrapNight& night) {
    hgtools::TableWriter rows(sizeof(StringListRow));
    const std::pair<const char*, std::string> guides[] = {{"SCARECROW_GUIDE", night.scarecrowGuide},
                                                          {"FENCE_GUIDE", "Build a fence"},
                                                          {"ZZZ_GUIDE", "Sleep\nuntil dawn"}};
    for (const auto& [name, text] : guides) {
      StringListRow row{};
      std::snprintf(row.name, sizeof row.name, "%s", name);
      std::snprintf(row.text, sizeof row.text, "%s", text.c_str());
      rows.AddRecord(row);
    }
    hgtools::TableWriter balance(sizeof(hgtools::SampleModeBalanceRow));
    hgtools::AddSampleModeBalanceRow(balance, "KNIGHT_TIME", {night.budget});
    hgtools::AddSampleModeBalanceRow(balance, "Vitality", {0.0f, 50.0f});
    hgtools::AddSampleModeBalanceRow(balance, "Stamina", {0.0f, 0.0f, 0.0f, 20.0f});
    GlobalTables({{"KnightBallance", balance.Bytes()},
                  {"List_StringList", hgtools::SettingListIndex({"StringList_Test.dat"})},
                  {"StringList_Test", rows.Bytes()},
                  {"LIST_UI_DESIGN", hgtools::UIDesignListWriter().Add(hgtools::kSampleKnightTrapDesignFile).Bytes()},
                  {"UI_KnightTrap", hgtools::SampleKnightTrapDesigns()}});
    global_->LoadUIDesignList();
    LoadSettingList("List_StringList.dat", global_->stringList, sizeof(StringListRow));
    global_->HashStringList();

    root_ = SeatRoot(CKnightTrapMake::kSceneId);
    for (int layer = 2; layer <= 4; ++layer) Layer(layer).requestedSceneId = 0;
    save_ = KnightSaveRecord{};
    save_.guts = night.guts;
    for (int i = 0; i < CKnightTrapMake::kTools; ++i) save_.trapLevels[i] = night.levels[i];
    save_.stages[0].state = night.firstStageCleared ? KnightStageEntry::kCleared : KnightStageEntry::kOpen;
    root_->progress = &save_;
    stage_ = KNIGHT_MAPSETTING{};
    stage_.stage = night.stage;
    root_->currentStage = &stage_;
    for (int i = 0; i < CKnightTrapMake::kTools; ++i) {
      units_[i] = UnitRecord{};
      std::snprintf(units_[i].name, sizeof units_[i].name, "tool%d", i);
      units_[i].texture = 20 + i;
      units_[i].sheetU = 32 * i;
      units_[i].sheetV = 64;
      units_[i].cellSize = 32;
      root_->makableTools[i] = &units_[i];
    }
    // What an earlier night left.
    std::snprintf(root_->toolNames[0], sizeof root_->toolNames[0], "old");
    root_->toolCount = 3;
    root_->trapBonusA = root_->trapBonusB = 99;

    hgtest::ResetScriptedKeys();
    scene_ = std::make_unique<CKnightTrapMake>();
    scene_->requestInt = kRequestInt;
    scene_->Init(kRequestInt, "");
  }

  // One frame: the input read, the scene's update with its frame count, its
  // picture, and the fade layer's pass (the designs and the fade's step).
  void Frame() {
    CWin32Input::Instance().Update();
    ++scene_->frameCount;
    scene_->Update();
    scene_->Draw();
    if (CPostSeq* fade = FadeLayer()) fade->Draw();
  }
  void Press(std::initializer_list<int> keys) {
    hgtest::HoldKeys(keys);
    Frame();
    hgtest::HoldKeys(keys, false);
    CWin32Input::Instance().Update();
  }
  // Frames until the scene reaches the state (at most limit).
  void RunTo(int32_t state, int limit = 200) {
    for (int i = 0; i < limit && scene_->GetState() != state; ++i) Frame();
    ASSERT_EQ(scene_->GetState(), state);
  }
  // Frames until layer 2 is asked for a scene; the frames it took.
  int RunToRequest(int limit = 300) {
    int frames = 0;
    for (; frames < limit && Layer(2).requestedSceneId == 0; ++frames) Frame();
    return frames;
  }

  CKnightZemra* root_ = nullptr;
  KnightSaveRecord save_{};
  KNIGHT_MAPSETTING stage_{};
  UnitRecord units_[CKnightTrapMake::kTools];
  std::unique_ptr<CKnightTrapMake> scene_;
};

}  // namespace trapmaketest
