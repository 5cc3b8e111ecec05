// The stage result's and stage end's test fixture: a root seated in layer 1 over a stage list and a result list, with its own hero, and scene steps on the layers.
#pragma once

#include <gtest/gtest.h>

#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/Achievements.h"
#include "runtime/tables/TableRecords.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ResultListWriter.h"
#include "tools/writers/TableWriter.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

#include <cstring>
#include <vector>

namespace resulttest {

// Result rows: limits 60, 120, 180, 240 and 300 s; the first condition a
// flag, the second a level.
inline hgtools::ResultListWriter ResultRows() {
  hgtools::ResultListWriter list;
  tagCscvResultList& defaults = list.Add(0, {60000, 120000, 180000, 240000, 300000});
  hgtools::ResultListWriter::SetGradeTitles(defaults, {"S", "A", "B", "C", "D"});
  hgtools::ResultListWriter::SetCondition(defaults, 0, "Find the key", 2, 150);
  hgtools::ResultListWriter::SetCondition(defaults, 1, "Reach level 5", 4, 5);
  return list;
}

inline std::vector<int>& Unlocked() {
  static std::vector<int> ids;
  return ids;
}
inline int RecordUnlock(int id) {
  Unlocked().push_back(id);
  return 0;
}

class ResultFixture : public doritest::DoriFixture {
 protected:
  ResultFixture() {
    Unlocked().clear();
    SetAchievementUnlocker(&RecordUnlock);
    AddLayers();
  }
  ~ResultFixture() override {
    // The root's heroes let go of their drawables while drawing still runs.
    CSeqManager& rootLayer = Layer(1);
    if (auto* root = dynamic_cast<CDoriZemra*>(rootLayer.scene)) {
      delete root;
      rootLayer.scene = nullptr;
      rootLayer.currentSceneId = 0;
    }
    SetAchievementUnlocker(nullptr);
    FreeCscvDictionary();
  }

  // Stage 0 leads to 1 (or, with its route flag 300 set, to 2); three stages.
  static hgtools::MapSettingWriter Stages() {
    hgtools::MapSettingWriter stages;
    tagCscvMapSetting& first = stages.Add(0, "first", 0);
    first.nextStageA = 1;
    first.nextStageB = 2;
    first.routeFlag = 300;
    stages.Add(1, "second", 1);
    stages.Add(2, "third", 2);
    return stages;
  }

  // Seats a root on the stage of the list's record `stage`, with a hero of
  // the level and gold and the quest timer's total at ms.
  CDoriZemra& Seat(const hgtools::MapSettingWriter& stages, int32_t stage, int level, int32_t gold, float ms,
                   const hgtools::ResultListWriter& results = ResultRows()) {
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("mapsetting", "", stages.Bytes())
                            .Add("DoriResultList", "", results.Bytes())
                            .Bytes());
    CSeqManager& layer = global_->seqManager->Layer(1);
    // What the layer held goes first: an earlier root's heroes' drawables
    // share the new ones' owner.
    delete layer.scene;
    layer.scene = nullptr;
    auto* root = new CDoriZemra();
    layer.scene = root;  // the layers delete it with the game state
    layer.currentSceneId = kDoriRootSceneId;
    if (const uint8_t* record = root->StageTable().GetData(static_cast<uint32_t>(stage))) {
      std::memcpy(&root->stageRecord, record, sizeof root->stageRecord);
    }
    DoriRootState& state = root->State();
    if (state.ownHero == nullptr) {
      state.ownHero = new CCharDoriPlayer(&items_, 0);
      root->playerHeroes[0] = state.ownHero;
    }
    state.ownHero->level = static_cast<uint8_t>(level);
    state.ownHero->SetGold(gold);
    root->QuestTimer().total = ms;
    root_ = root;
    return *root;
  }

  // Ends the running fade at once.
  static void StopFade() { CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0); }
  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }
  SaveData& Save() { return global_->Progress(); }
  FlagSet& Flags() { return *global_->eventFlags; }

  CDoriZemra* root_ = nullptr;
};

}  // namespace resulttest
