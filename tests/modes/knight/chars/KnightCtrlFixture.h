// KnightCtrlFixture: the knight placed by his control on a small map with a unit table, tool rows, balance rows and an animation table of his motions, the knight root and battle seated on layers 1 and 2, and scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "compat/win32/Random.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightRecords.h"
#include "platform/input/CWin32Input.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/KnightSaveRecord.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace knightctrltest {

// Kind indexes of the knight unit table's keyword list.
inline constexpr int32_t kKnightIndex = 1;
inline constexpr int32_t kPriestIndex = 2;
inline constexpr int32_t kBeastIndex = 3;
inline constexpr int32_t kGreardIndex = 7;
inline constexpr int32_t kBullwoodIndex = 9;
inline constexpr int32_t kTrapIndex = 14;
inline constexpr int32_t kEffectIndex = 15;
inline constexpr int32_t kToolIndex = 18;
inline constexpr int32_t kScarecrowIndex = 19;
inline constexpr int32_t kSlashIndex = 21;
inline constexpr int32_t kPiyo2Index = 23;

// Unit ids of the fixture's table.
inline constexpr int32_t kBeastId = 10;
inline constexpr int32_t kStrongBeastId = 11;
inline constexpr int32_t kBullwoodId = 30;
inline constexpr int32_t kBullwoodBlowId = 31;
inline constexpr int32_t kDizzyId = 40;
inline constexpr int32_t kSwordUnitId = 500;
inline constexpr int32_t kScarecrowToolId = 501;
inline constexpr int32_t kSpearUnitId = 502;

// Balance values.
inline constexpr float kVitality = 40.0f;
inline constexpr float kStamina = 50.0f;
inline constexpr float kRegain = 0.5f;
inline constexpr float kDashCost = 2.0f;
inline constexpr float kMove = 2.0f;
inline constexpr float kRollingBorder = 20.0f;

// Tool row ids (types).
inline constexpr int32_t kSwordToolId = 3;
inline constexpr int32_t kScarecrowToolRowId = 4;
inline constexpr int32_t kSpearToolId = 5;

// A knight balance row: its name and the first three of its values (the knight reads no more).
struct BalanceRow {
  const char* name;
  float values[3];
};
inline BalanceRow Balance(const char* name, std::initializer_list<float> values) {
  BalanceRow row{name, {}};
  std::copy_n(values.begin(), std::min<size_t>(values.size(), 3), row.values);
  return row;
}

inline std::vector<BalanceRow> DefaultBalance() {
  return {Balance("Vitality", {kVitality}), Balance("Stamina", {kStamina, kRegain, kDashCost}),
          Balance("LIFTABLE_WGT", {50}), Balance("ROLLING_BORDER", {kRollingBorder}), Balance("Move", {kMove})};
}

inline hgtools::UnitSpec Unit(int32_t id, int32_t kind, std::string_view name = "", std::string_view hits = "",
                              int32_t maxHp = 10, int32_t attack = 0) {
  hgtools::UnitSpec row;
  row.id = id;
  row.name = name;
  row.kind = kind;
  row.hitNames = hits;
  row.maxHp = maxHp;
  row.box = {8, 8, 32};
  row.stats = {attack, 2, 1.0f, 0, 0, 0};
  row.named = {{knightunit::kWaitFrames, -1}, {knightunit::kSuccessorUnitId, -1}, {knightunit::kTriggerValue, -1}};
  return row;
}

inline std::vector<hgtools::UnitSpec> DefaultUnits() {
  std::vector<hgtools::UnitSpec> units = {
      Unit(knightunitid::kKnight, kKnightIndex, "Knight", "BEAST|DEATH|TRAP", 1, 10),
      Unit(knightunitid::kSage, kPriestIndex, "Sage", "", 3),
      Unit(kBeastId, kBeastIndex, "Beast", "KNIGHT", 10, 5),
      Unit(kStrongBeastId, kBeastIndex, "Brute", "KNIGHT", 10, 40),
      Unit(kBullwoodId, kBullwoodIndex, "Bullwood", "KNIGHT", 50, 30),
      Unit(kBullwoodBlowId, kEffectIndex, "Lariat", "KNIGHT", 1, 30),
      Unit(kDizzyId, kPiyo2Index, "Dizzy", "", 5),
      Unit(knightunitid::kSlashLight, kSlashIndex, "SlashLight", "BEAST", 1, 5),
      Unit(knightunitid::kSlashHeavy, kSlashIndex, "SlashHeavy", "BEAST", 1, 9),
      Unit(knightunitid::kHardHit, kEffectIndex, "HardHit"),
      Unit(knightunitid::kBullwoodTrail, kEffectIndex, "Trail"),
      Unit(knightunitid::kScarecrow, kScarecrowIndex, "ScarecrowSet", "", 10),
      Unit(knightunitid::kTack, kTrapIndex, "Tack", "BEAST", 1, 1),
      Unit(kSwordUnitId, kToolIndex, "Sword", "", 5),
      Unit(kScarecrowToolId, kToolIndex, "Scarecrow", "", 3),
      Unit(kSpearUnitId, kToolIndex, "Spear", "", 4),
  };
  units[1].stats.stat3 = 1.0f;
  return units;
}

inline tagKnightToolBox Tool(int32_t id, const char* name, int32_t useKind, int32_t unitId = 0) {
  tagKnightToolBox row{};
  row.id = id;
  std::strncpy(row.name, name, sizeof(row.name) - 1);
  row.speedFactor = 1.0f;
  row.useKind = useKind;
  row.unitId = unitId;
  row.carryLook = 1;
  row.useCost = 1.0f;
  return row;
}

inline std::vector<tagKnightToolBox> DefaultTools() {
  tagKnightToolBox led = Tool(tagKnightToolBox::kSageLed, "Sage", tagKnightToolBox::kLetGo);
  led.carriedKind = 1;
  tagKnightToolBox carried = Tool(tagKnightToolBox::kSageCarried, "SageCarried", tagKnightToolBox::kCarriedSage);
  carried.carriedKind = 1;
  return {led, carried, Tool(kSwordToolId, "Sword", tagKnightToolBox::kLightSwing, knightunitid::kSlashLight),
          Tool(kScarecrowToolRowId, "Scarecrow", tagKnightToolBox::kSet, knightunitid::kScarecrow),
          Tool(kSpearToolId, "Spear", tagKnightToolBox::kThrowOne, knightunitid::kTack)};
}

// His motions, each with the four facing suffixes: one long frame, but "dead"
// raises event 4 after a few steps, and "setting" holds his hand at kHand and
// shows texture kSettingTexture.
inline constexpr const char* kMotions[] = {
    "idle", "idle_tired", "walk", "dash", "tsure_walk", "setting", "throw_uni", "swing_light", "swing_heavy",
    "thrust", "throw_duo", "tackle", "roll", "fall", "rise", "dead", "damage", "carryidle", "carryidle_tired",
    "carrywalk", "carrydash"};
inline constexpr int kDeadEventSteps = 3;
inline constexpr float kHand[2] = {6.0f, -4.0f};
inline constexpr int32_t kSettingTexture = 12;

inline std::vector<uint8_t> MotionTable() {
  hgtools::AnimationTableWriter table;
  for (const char* motion : kMotions) {
    for (const char* suffix : {"_u", "_r", "_d", "_l"}) {
      const std::string name = std::string(motion) + suffix;
      if (std::string(motion) == "dead") {
        table.Add(name, {{.w = 32, .h = 32, .hold = kDeadEventSteps, .type = hgtools::AnimationTableWriter::kNext,
                          .event = 4},
                         {.w = 32, .h = 32, .hold = 1000}});
      } else if (std::string(motion) == "setting") {
        table.Add(name, {{.w = 32, .h = 32, .hold = 1000, .owner = {kHand[0], kHand[1], kSettingTexture}}});
      } else {
        table.Add(name, {{.w = 32, .h = 32, .hold = 1000, .type = tagAnimationTable::kLoop, .owner = {0, 0, -1}}});
      }
    }
  }
  return table.Bytes();
}

class KnightCtrlFixture : public servicestest::GlobalFixture {
 protected:
  static constexpr int kMapTiles = 16;
  static constexpr float kStartX = 240.0f;
  static constexpr float kStartY = 240.0f;

  KnightCtrlFixture() {
    AddDrawing();
    AddLayers();
    EffectClearAll();
    global_->eventFlags = new FlagSet();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
    compat::srand(3);
  }
  ~KnightCtrlFixture() override {
    if (stickAttached_) {
      // The stick back at rest and the pad gone, so that no later test reads it.
      Stick(0, 0);
      CWin32Input::Instance().Update();
      compat::input::Scripted().AttachController(false);
      CWin32Input::Instance().InitPad();
    }
    knight_.reset();
    sage_.reset();
    pool_.reset();
    engine_.reset();
    reader_.reset();
    FreeCscvDictionary();
    EffectClearAll();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
  }

  // The data as the global dictionary's tables, the map, the engine, the root
  // and battle on their layers, then the knight placed at the start point.
  void Build(const std::vector<BalanceRow>& balance = DefaultBalance(),
             const std::vector<hgtools::UnitSpec>& units = DefaultUnits(),
             const std::vector<tagKnightToolBox>& tools = DefaultTools(),
             const hgtools::TileMapWriter& map = hgtools::TileMapWriter(kMapTiles, kMapTiles)) {
    // A second build starts over: new layers free the first root and battle.
    knight_.reset();
    sage_.reset();
    pool_.reset();
    engine_.reset();
    if (root_ != nullptr) AddLayers();
    hgtools::TableWriter balanceTable(sizeof(hgtools::SampleModeBalanceRow));
    for (const BalanceRow& row : balance) {
      hgtools::AddSampleModeBalanceRow(balanceTable, row.name, {row.values[0], row.values[1], row.values[2]});
    }
    hgtools::TableWriter toolTable(sizeof(tagKnightToolBox));
    for (const tagKnightToolBox& row : tools) toolTable.AddRecord(row);
    hgtools::UnitTableWriter unitTable;
    for (const hgtools::UnitSpec& unit : units) unitTable.Add(unit);
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("KnightBallance", "", balanceTable.Bytes())
                            .Add("knightToolTbl", "", toolTable.Bytes())
                            .Add("KnightUnitTbl", "", unitTable.Bytes())
                            .Add("knightAnimTbl", "", MotionTable())
                            .Bytes());
    if (global_->knightBalance == nullptr) global_->knightBalance = new CCscvTable();
    global_->knightBalance->Release();
    ASSERT_TRUE(global_->knightBalance->LoadChecked("KnightBallance.dat", 64, "KNIGHT_BALLANCE"));
    reader_ = std::make_unique<CUnitTblReader>();
    reader_->SetNameTables(KnightUnitNames());
    ASSERT_TRUE(reader_->Load("KnightUnitTbl.dat"));
    ASSERT_TRUE(animTable_.LoadChecked("knightAnimTbl.dat", kAnimationRowSize, "tagAnimationTable"));

    folder_.Write("res/knight.smp", map.Bytes());
    map_ = std::make_unique<CMapChip>();
    map_->Init(CMapChip::kStyleBattle);
    ASSERT_TRUE(map_->Load("res/knight.smp", 32, 32, CMapChip::kKnight, 23, 24));
    engine_ = std::make_unique<CToviActionEngine>();
    ASSERT_TRUE(engine_->Setup(CToviActionEngine::kKnightOwner, map_.get()));

    // The battle is made before the root is seated, so that it stays an empty scene.
    battle_ = new CKnightBattle();
    root_ = new CKnightZemra();
    root_->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
    ASSERT_TRUE(root_->tables[CKnightZemra::kToolTable].LoadChecked("knightToolTbl.dat", tagKnightToolBox::kRecordSize,
                                                                   tagKnightToolBox::kStructTag));
    root_->progress = &progress_;
    CSeqManager& rootLayer = global_->seqManager->Layer(1);
    rootLayer.scene = root_;  // the layers delete both with the game state
    rootLayer.currentSceneId = CKnightZemra::kSceneId;
    CSeqManager& battleLayer = global_->seqManager->Layer(2);
    battleLayer.scene = battle_;
    battleLayer.currentSceneId = CKnightBattle::kSceneId;

    pool_ = std::make_unique<CAnimePool>(4);
    sage_ = std::make_unique<PriestCtrl>();
    knight_ = std::make_unique<KnightCtrl>();
  }

  // The knight at the start point (facing down), his slot on the motion table, his control set up.
  ActionActor& Place(float x = kStartX, float y = kStartY) {
    ActionActor* actor = engine_->Spawn(reader_->FindUnit(knightunitid::kKnight), x, y, 0.0f, 0);
    EXPECT_NE(actor, nullptr);
    actor->facingX = 0.0f;
    actor->facingY = 1.0f;
    // As after an engine step: his last step ends where he stands.
    actor->positionNode->prevX = x;
    actor->positionNode->prevY = y;
    CAnimeSlot* slot = nullptr;
    pool_->AddAndGet(&animTable_, actor->drawable, "knight", &slot);
    Knight_LoadParam(knight_.get(), reader_.get(), root_, engine_.get(), sage_.get(), actor, slot, kMove);
    knight_->battle = battle_;
    return *actor;
  }

  ActionActor& Spawn(int32_t id, float x, float y) {
    ActionActor* actor = engine_->Spawn(reader_->FindUnit(id), x, y, 0.0f, 0);
    EXPECT_NE(actor, nullptr) << "unit " << id;
    return *actor;
  }

  // A game controller whose first stick the test sets.
  void AttachStick() {
    compat::input::Scripted().AttachController(true);
    ASSERT_EQ(CWin32Input::Instance().InitPad(), 0);
    stickAttached_ = true;
  }
  // The stick's raw axes (-1000 to 1000), read in the next input update.
  static void Stick(int32_t x, int32_t y) {
    compat::input::JoyState state;
    state.x = x;
    state.y = y;
    compat::input::Scripted().SetControllerRecord(state);
  }

  // One frame of input: the given keyboard keys down, all others up.
  static void Keys(std::initializer_list<int> down = {}) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    for (int key : down) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
  }
  // One knight update with those keys down (pressed or held as the frame before had them).
  void Frame(std::initializer_list<int> down = {}) {
    Keys(down);
    Knight_Update(knight_.get());
  }
  // Frames in which his node moves as the engine would move it, and his animation steps.
  void Frames(int n, std::initializer_list<int> down = {}) {
    for (int i = 0; i < n; ++i) {
      Frame(down);
      StepWorld();
    }
  }
  // What the engine's step does to him between frames: his node moves, his jump falls, his counter rises.
  void StepWorld() {
    ActionActor& actor = *knight_->actor;
    actor.positionNode->Update();
    if (actor.jumping != 0) {
      actor.height += actor.verticalSpeed;
      actor.verticalSpeed -= actor.gravity;
      if (actor.height < 0.0f) {
        actor.height = 0.0f;
        actor.jumping = 0;
      }
    }
    ++actor.stepCounter;
    pool_->Step();
  }

  // The active actors of a unit id.
  std::vector<ActionActor*> ActorsOf(int32_t id) {
    std::vector<ActionActor*> found;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      ActionActor& a = engine_->Actor(i);
      if (a.active != 0 && a.unit != nullptr && a.unit->id == id) found.push_back(&a);
    }
    return found;
  }
  const char* Motion() const { return knight_->anim != nullptr ? knight_->anim->Name() : ""; }
  // The name of the animation his slot plays (the first row's name).
  std::string Playing() const {
    const tagAnimationTable* row = knight_->anim != nullptr ? knight_->anim->GetAnime() : nullptr;
    return row != nullptr ? std::string(row->name, strnlen(row->name, sizeof row->name)) : "";
  }
  void MakeTools(std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* name : names) std::strncpy(root_->toolNames[i++], name, CKnightZemra::kToolNameSize - 1);
    root_->toolCount = i;
  }

  // Default keyboard keys of the logical keys he reads.
  static constexpr int kUpKey = testkeys::kUpKey;
  static constexpr int kDownKey = testkeys::kDownKey;
  static constexpr int kLeftKey = testkeys::kLeftKey;
  static constexpr int kRightKey = testkeys::kRightKey;
  static constexpr int kToolKey = 'S';                   // logical 4
  static constexpr int kDashKey = testkeys::kDecideKey;   // logical 5
  static constexpr int kActionKey = testkeys::kCancelKey;  // logical 6
  static constexpr int kCallKey = 'Z';                   // logical 7

  hgtools::ScratchGameFolder folder_;
  std::unique_ptr<CUnitTblReader> reader_;
  CCscvTable animTable_;
  std::unique_ptr<CMapChip> map_;
  std::unique_ptr<CToviActionEngine> engine_;
  std::unique_ptr<CAnimePool> pool_;
  std::unique_ptr<PriestCtrl> sage_;
  std::unique_ptr<KnightCtrl> knight_;
  CKnightBattle* battle_ = nullptr;
  CKnightZemra* root_ = nullptr;
  KnightSaveRecord progress_;
  bool stickAttached_ = false;
};

}  // namespace knightctrltest
