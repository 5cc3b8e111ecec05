// A quest root on layer 1 with a slime in its object table and two monster teams, for tests that run battles through their frames.
#pragma once

#include <memory>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "world/chars/CCharDori.h"

namespace battletest {

constexpr int32_t kSlimeId = 10;

class BattleFixture : public roottest::RootFixture {
 protected:
  BattleFixture() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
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
  ~BattleFixture() override {
    battle_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }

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
  CCharDori& Hero() { return *root_->State().ownHero; }
  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  // Logical keys held down (or let go) from the next input read on.
  static void Hold(std::initializer_list<int> keys, bool down = true) {
    for (int key : keys) compat::input::Scripted().SetKey(KeyTable()[key].key, down);
  }
  // One frame of the battle after an input read.
  void Frame() {
    CWin32Input::Instance().Update();
    battle_->Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  int EnemiesMade() {
    int made = 0;
    for (int i = 1; i < CDoriBattle::kObjects; ++i) made += battle_->Actor(i).inUse ? 1 : 0;
    return made;
  }

  CDoriZemra* root_ = nullptr;
  std::unique_ptr<CDoriBattle> battle_;
};

}  // namespace battletest
