// A quest root on layer 1 with a slime in its object table and two monster teams, for tests that run battles through their frames.
#pragma once

#include <memory>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/ObjectTableWriter.h"

namespace battletest {

constexpr int32_t kSlimeId = 10;

class BattleFixture : public roottest::PlayedSceneFixture {
 protected:
  BattleFixture() {
    root_ = SeatRoot(kDoriBattleSceneId);
    root_->encounterInterval = 3;
    if (CCharDori* hero = root_->State().ownHero) {
      hero->base[kStatHp] = 50;  // the status the battle recomputes
      hero->maxHp = 50;
      *hero->GetHpPtr() = 50;
    }

    OBJECT_TBL slime = hgtools::ObjectTableWriter::Row(kSlimeId, "slime");
    slime.hp = 5;
    slime.exp = 4;
    slime.gold = 9;
    slime.speed = 1;
    SetObjects({slime});
    hgtools::MonsterTeamWriter teams;
    teams.Add({});
    teams.Add({kSlimeId, -1, kSlimeId});
    CCscvTable& teamTable = root_->tables[CDoriZemra::kMonsterTeamSlot];
    teamTable.Storage().Assign(roottest::DictionaryOf({{"teams", teams.Bytes()}}));
    EXPECT_TRUE(teamTable.Load("teams.dat"));
  }
  ~BattleFixture() override { battle_.reset(); }
  CSeqSkeleton& PlayedScene() override { return *battle_; }

  void SetObjects(const std::vector<OBJECT_TBL>& rows) {
    hgtools::ObjectTableWriter writer;
    for (const OBJECT_TBL& row : rows) writer.Add(row);
    CCscvTable& objects = root_->tables[CDoriZemra::kObjectSlot];
    objects.Release();
    objects.Storage().Assign(hgtools::ContainerWriter().Add("DoriObjectTbl", "", writer.Bytes()).Bytes());
    EXPECT_TRUE(LoadObjectTable(&objects));
  }
  CDoriBattle& Start(int request, const char* text = "") {
    battle_.reset();
    battle_ = std::make_unique<CDoriBattle>();
    battle_->Init(request, text);
    return *battle_;
  }
  // A battle bound to the root but not started: the test fills the pool itself.
  CDoriBattle& Bare() {
    battle_.reset();
    battle_ = std::make_unique<CDoriBattle>();
    return *battle_;
  }
  int EnemiesMade() {
    int made = 0;
    for (int i = 1; i < CDoriBattle::kObjects; ++i) made += battle_->Actor(i).inUse ? 1 : 0;
    return made;
  }

  std::unique_ptr<CDoriBattle> battle_;
};

}  // namespace battletest
