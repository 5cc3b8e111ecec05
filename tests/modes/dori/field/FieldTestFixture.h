// The field tests' shared stage: the quest root on layer 1, the real field on layer 2, a small map and one encounter zone.
#pragma once

#include "modes/dori/field/CDoriField.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "compat/input/ScriptedInput.h"
#include "modes/dori/DoriSceneClasses.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "modes/dori/root/EncounterRecords.h"
#include "runtime/progress/CGameTimer.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/GameContext.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/util/cMovableNode.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/support/SceneBindings.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CSystemUI.h"
#include "tests/runtime/events/EventTableFixture.h"
#include "tests/runtime/ui/system/SystemUIFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CRideObject.h"

namespace fieldtest {

using testkeys::kDown;
using testkeys::kRight;
using testkeys::kUp;
constexpr int kDash = 6;
// The hero's GetMoveB returns this and Step waits for it, so one number sets both how long a step
// takes and how long the tests wait for it.
constexpr int kStepFrames = 8;
constexpr int kTownTile = 7;
constexpr int kTeam = 4;
constexpr int kItemKindRide = 7;
constexpr int kHeroGround = 2;  // a collision value the hero's own mask lets through

// A hero whose step takes a fixed number of frames, whatever the balance table says.
class WalkingHero : public CCharDori {
 public:
  using CCharDori::CCharDori;
  // Step counts on this value: it runs 1 frame with the key and 8 + 1 without, and a slower hero
  // would still be between tiles when a test looks.
  float GetMoveB() override { return kStepFrames; }
};

// The ASSERT inside leaves only this function, so a failed load marks the test failed while the
// caller carries on with the table as it is.
template <typename Row>
void LoadRows(CCscvTable& table, const std::vector<Row>& rows, const char* name) {
  hgtools::TableWriter writer(sizeof(Row));
  for (const Row& row : rows) writer.AddRecord(row);
  // LoadChecked is given a name, a row size and a struct tag but no bytes, so the container has to
  // be in the table's storage before the call.
  table.Storage().Assign(hgtools::ContainerWriter().Add(name, "", writer.Bytes()).Bytes());
  std::string file = std::string(name) + ".dat";
  ASSERT_TRUE(table.LoadChecked(file.c_str(), sizeof(Row), Row::kStructTag));
}

// Builds a field-event row with no flag conditions: the four flag fields and the action are set to
// -1 because zeroing the row would leave 0 in them. Texts longer than their field are cut and stay
// terminated.
tagCscvFieldEvent Row(int tile, int kind, int trigger, const char* text1 = "", const char* text2 = "") {
  tagCscvFieldEvent row{};
  row.tile = tile;
  row.kind = kind;
  row.requiredFlag = row.forbiddenFlag = row.setFlag = row.clearFlag = -1;
  row.action = -1;
  row.trigger = trigger;
  std::snprintf(row.text1, sizeof row.text1, "%s", text1);
  std::snprintf(row.text2, sizeof row.text2, "%s", text2);
  return row;
}

// The root on layer 1 and the real field on layer 2, on a 10 x 10 map whose
// zone layer is encounter row 0 everywhere (one team) except column 9 (255).
class FieldTest : public doritest::DoriFixture {
 protected:
  FieldTest() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
    AddLayers();
    // The factory and the scene classes must be in place before the first NextFrame, which is
    // where the requested root gets built.
    global_->seqManager->SetFactory(&CreateSeqObject);
    RegisterDoriSceneClasses();
    // The scenes the field can lead to are bound to a quiet scene, so a test can see the change of
    // scene without running a real town, dungeon or battle.
    for (int id : {CDoriZemra::kTownSceneId, kDoriDungeonSceneId, kDoriBattleSceneId}) {
      RegisterSceneClass<servicestest::QuietScene>(id);
    }
    LoadItems({doritest::Item(0, 8, 5)});
    // SetNextSeq only files the request; the Update in NextFrame carries it out, so Find has to
    // come after it.
    Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
    NextFrame();
    root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
    DoriRootState& state = root_->State();
    state.questState = CDoriZemra::kQuestIdle;
    state.itemTable = &items_;
    // The root's own hero is freed before its slot is taken over, and ownHero is pointed at the
    // new one too, so both paths reach the same WalkingHero.
    delete root_->playerHeroes[0];
    hero_ = new WalkingHero(&items_, 0);
    root_->playerHeroes[0] = hero_;
    state.ownHero = hero_;
    hero_->maxHp = 50;
    *hero_->GetHpPtr() = 50;

    hgtools::TileMapWriter map(10, 10);
    // Set takes layer, x, y, value: the town tile is at column 3, row 1 of layer 0, and the 255
    // column is on layer 1.
    map.Set(0, 3, 1, kTownTile);
    for (int y = 0; y < 10; ++y) map.Set(1, 9, y, 255);
    folder_.Write("res/mapdata/field.map", map.Bytes());
    // EXPECT rather than ASSERT, since a constructor cannot use the returning form.
    EXPECT_TRUE(state.maps[0]->Load("res/mapdata/field.map", 64, 64, CMapChip::kHero, 22, 23));
    state.currentMap = 0;
    ENCOUNT_TBL zone{};
    // With every entry at -1 first, kTeam in entry 0 is the single team the zone can offer.
    for (int32_t& team : zone.teams) team = -1;
    zone.teams[0] = kTeam;
    LoadRows(root_->tables[CDoriZemra::kEncounterSlot], std::vector<ENCOUNT_TBL>{zone}, "Encount");
    root_->SetQuestFlags(CDoriZemra::kQuestTimerOn, true);
  }
  // Input, scene bindings, context and tables are shared by the whole process, so they are put
  // back here or the next test would start with this one's state.
  ~FieldTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
    hgtest::ForgetSceneBindings();
    CurrentGameContext() = GameContext{};
    FreeStageCscv();
    FreeCscvDictionary();
  }

  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }
  void NextFrame() { global_->seqManager->Update(); }
  // Null when layer 2 holds some other scene, which is how tests tell that the field has been
  // left.
  CDoriField* Field() { return dynamic_cast<CDoriField*>(global_->seqManager->SceneOf(2)); }
  // A field already there stores the hero's place as it leaves, so it goes first.
  void EnterField(int reason, float x, float y, const char* text = "") {
    // Scene 1 takes layer 2 for one frame, so entering costs two frames in all.
    Layer(2).SetNextSeq(0, 1, "");
    NextFrame();
    root_->State().fieldX = x;
    root_->State().fieldY = y;
    Layer(2).SetNextSeq(reason, CDoriField::kSceneId, text);
    NextFrame();
    ASSERT_NE(Field(), nullptr);
  }
  // A negative key means no key. Input is polled before the scenes update, so each frame sees the
  // key as set; the release at the end is polled without a scene frame, so the next call starts
  // with the key up.
  void Frames(int n, int key = -1) {
    for (int i = 0; i < n; ++i) {
      if (key >= 0) compat::input::Scripted().SetKey(KeyTable()[key].key, true);
      CWin32Input::Instance().Update();
      NextFrame();
    }
    if (key >= 0) compat::input::Scripted().SetKey(KeyTable()[key].key, false);
    CWin32Input::Instance().Update();
  }
  // One step in the direction, then the frames to arrive and settle.
  void Step(int key) {
    // One frame of the key is enough to start a step, and holding it longer could start a second.
    Frames(1, key);
    Frames(kStepFrames + 1);
  }
  cMovableNode& Node() { return *hero_->GetNode(); }
  // Takes the layer first, unlike SetShownChip. The cast keeps the low byte, so 256 would be
  // stored as 0.
  void SetTile(int layer, int x, int y, int value) {
    root_->State().maps[0]->SetShownChip(x, y, layer, static_cast<uint8_t>(value));
  }
  // The stage's field-event table, loaded as a stage start loads it.
  void LoadEvents(const std::vector<tagCscvFieldEvent>& rows) {
    hgtools::TableWriter writer(sizeof(tagCscvFieldEvent));
    for (const tagCscvFieldEvent& row : rows) writer.AddRecord(row);
    // The entry name here and the name in stageRecord.fieldEvents must match, because
    // LoadFieldEventTable takes no argument and is pointed to the table by the record.
    StageCscv().Assign(hgtools::ContainerWriter().Add("FieldEvent", "", writer.Bytes()).Bytes());
    std::snprintf(root_->stageRecord.fieldEvents, sizeof root_->stageRecord.fieldEvents, "%s", "FieldEvent");
    root_->LoadFieldEventTable();
    ASSERT_EQ(root_->Table(CDoriZemra::kFieldEventSlot)->GetNum(), rows.size());
  }
  // Counts entries equal to the whole text, not ones that merely contain it.
  int Logged(const char* text) {
    int n = 0;
    for (const auto& entry : root_->messageLog) n += std::string(entry.text) == text ? 1 : 0;
    return n;
  }

  // The item table with a mount at index 1, the hero given it at the tile.
  void GiveMount(bool flying, bool board, int tileX, int tileY) {
    DoriItemRow mount = doritest::Item(1, kItemKindRide, 0);
    mount.flying = flying ? 1 : 0;
    // Loading replaces the whole item table, so row 0 is given again; the mount's row is fetched
    // only after the load.
    LoadItems({doritest::Item(0, 8, 5), mount});
    hero_->BoardRide(reinterpret_cast<const DoriItemRow*>(items_.GetData(1)), tileX, tileY, board);
    // The ride must exist whether or not the hero boards it.
    ASSERT_NE(hero_->ride, nullptr);
  }

  hgtools::ScratchGameFolder folder_;
  CDoriZemra* root_ = nullptr;
  // Borrowed, like root_: the hero sits in the root's slot and the fixture does not delete it.
  CCharDori* hero_ = nullptr;
};

}  // namespace fieldtest
