// Cost and heap allocations of the princess battle's busiest frame: a real battle scene on the sample's units and balance rows, with every pool kept full (enemies of every kind, arrows, knights and a relief, the blaze with its curtains, effects and treasures), updated and drawn each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ClassicBattleBench.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/battle/PrincessBattleLinks.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/features/CPrincessFeature_Blaze.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessRecords.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/writers/ContainerWriter.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace {

constexpr int kBattleWarmUpFrames = 120;
// Knights kept arriving behind the formation, as a relief batch walks in.
constexpr int kBattleArriving = 10;
constexpr int kBattleFormation = CPrincessKnightSet::kMaxFormation - kBattleArriving;
constexpr int32_t kBattleSmokeUnit = 267;
constexpr int32_t kBattleChestUnit = 284;
// The sample's projectile kind: the stone every other kind is made to shoot.
constexpr int32_t kBattleStoneKind = 2;

void QuietBattleSound(int) {}

// The game state with a recording device, the root seated with the sample's
// unit table and balance rows, and a battle playing on it: past its
// departure, its clock running.
class BusyBattle {
 public:
  BusyBattle() {
    compat::SetLogSink([](std::string_view) {});
    compat::srand(11);
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    CPrincessBattle::SetSoundSink(&QuietBattleSound);
    root_ = princesstest::SeatPrincessRoot();
    loaded_ = LoadSampleTables();
    if (!loaded_) return;

    battle_ = std::make_unique<CPrincessBattle>();
    battle_->Init(0, "");
    battle_->Player().departureDemo = false;
    battle_->Player().Stop();
    battle_->Knights().Hire(kBattleFormation, true);
    battle_->SetRemainingMs(kRemainingMs);
    battle_->Update();

    // The blaze on the battle's own feature links; its parts and flames are
    // units of the enemy set, so it is built before the set is filled.
    blaze_ = std::make_unique<CPrincessFeature_Blaze>(&battle_->Links().feature);
    blaze_->Setup({0.0f, -60.0f}, 0, 0.0f, 0.0f, 0.0f);
    blaze_->Update();
    blaze_->SetActive(true);
    Refill();
  }
  ~BusyBattle() {
    blaze_.reset();
    battle_.reset();
    root_->unitTable.reset();
    Global::Existing()->seqManager->Layer(1).scene = nullptr;
    delete root_;
    EffectClearAll();
    FreeCscvDictionary();
    CPrincessBattle::SetSoundSink(nullptr);
    Global::DeleteInstance();
    compat::SetLogSink({});
  }
  BusyBattle(const BusyBattle&) = delete;
  BusyBattle& operator=(const BusyBattle&) = delete;

  // Why the battle is not busy, or null when every pool is full.
  const char* NotBusy() const {
    if (!loaded_) return "the sample's unit or balance table was refused";
    if (!battle_->Player().IsControllable()) return "the princess cannot be steered";
    if (blaze_->head == nullptr) return "the blaze was not built";
    if (battle_->Enemies().ListOf(CPrincessEnemySet::kFree).count != 0) return "the enemy set is not full";
    if (battle_->Arrows().Count(CPrincessArrowSet::kFreeList) != 0) return "the arrow set is not full";
    if (battle_->Scripts().Effects().FreeCount() != 0) return "the effect set is not full";
    if (battle_->Treasures().FreeCount() != 0) return "the treasure set is not full";
    if (battle_->Knights().FormationCount() < kBattleFormation) return "the formation is not full";
    return nullptr;
  }

  int Frame() {
    Refill();
    battle_->Update();
    blaze_->Update();
    battle_->Draw();
    blaze_->Draw(global_->drawMgr, nullptr, nullptr);
    const int packets = global_->drawMgr->PacketCount();
    global_->drawMgr->Flush();
    device_.graphics.FlushQuads();
    return packets;
  }

 private:
  static constexpr int32_t kRemainingMs = 600000;

  bool LoadSampleTables() {
    const std::vector<uint8_t> units = hgtools::SamplePrincessUnits();
    const std::vector<uint8_t> balance = hgtools::SamplePrincessBalance();
    GlobalCscv().Assign(
        hgtools::ContainerWriter().Add("princessUnitTbl", "", units).Add("PrincessBallance", "", balance).Bytes());
    if (global_->princessBalance == nullptr) global_->princessBalance = new CCscvTable();
    if (!global_->princessBalance->LoadChecked("PrincessBallance.dat", sizeof(PrincessBalanceRow),
                                               "PRINCESS_BALLANCE")) {
      return false;
    }
    root_->unitTable = std::make_unique<CUnitTblReader>();
    root_->unitTable->SetNameTables(PrincessUnitNames());
    return root_->unitTable->Load(CPrincessZemra::kUnitTableFile);
  }

  // A point on screen around the princess.
  Vec2 NearPrincess(float spreadX, float spreadY) const {
    const Vec2 at = battle_->Player().Position();
    const auto spread = [](float half) {
      return (static_cast<float>(compat::rand() % 1000) / 500.0f - 1.0f) * half;
    };
    return {at.x + spread(spreadX), at.y + spread(spreadY)};
  }

  // Every pool back to full, the clock and the knights' relief kept going.
  void Refill() {
    CPrincessEnemySet& enemies = battle_->Enemies();
    while (enemies.ListOf(CPrincessEnemySet::kFree).count > 0) {
      const int32_t kind = static_cast<int32_t>(nextKind_++ % hgtools::kSamplePrincessEnemyKinds);
      PrincessEnemyUnit* unit = enemies.SpawnById(hgtools::kSamplePrincessFirstEnemy + kind);
      if (unit == nullptr) break;
      const Vec2 at = NearPrincess(220.0f, 130.0f);
      unit->sprite.x = at.x;
      unit->sprite.y = at.y;
      // Every kind but the stone itself shoots stones at the princess.
      if (kind != kBattleStoneKind) {
        unit->attackKind = 1;
        unit->shotUnitId = static_cast<int16_t>(hgtools::kSamplePrincessFirstEnemy + kBattleStoneKind);
        unit->burstSize = 1;
        unit->reloadMinimum = 20;
        unit->reloadMaximum = 40;
        unit->shotTimer = static_cast<int16_t>(1 + compat::rand() % 20);
      }
    }

    // The princess's volley: arrows fanning out from her in every direction.
    CPrincessArrowSet& arrows = battle_->Arrows();
    const float speed = arrows.Params().speed;
    while (arrows.Count(CPrincessArrowSet::kFreeList) > 0) {
      const float angle = static_cast<float>(nextArrow_++ % 64) * (6.2831853f / 64.0f);
      const Vec2 direction{std::cos(angle), std::sin(angle)};
      if (arrows.Spawn(direction, battle_->Player().Position(), {direction.x * speed, direction.y * speed}) ==
          nullptr) {
        break;
      }
    }

    CPrincessEffectSet& effects = battle_->Scripts().Effects();
    while (effects.FreeCount() > 0) {
      const Vec2 at = NearPrincess(240.0f, 135.0f);
      const bool made = (nextEffect_++ % 2 == 0) ? effects.SpawnById(kBattleSmokeUnit, at) != nullptr
                                                 : effects.SpawnFading(at, 0xFF808080u, 40, 1.5f) != nullptr;
      if (!made) break;
    }

    CPrincessTreasureSet& treasures = battle_->Treasures();
    // Coins down to the set's reserve, chests after them.
    while (treasures.DropGold(1 + compat::rand() % 9, NearPrincess(240.0f, 135.0f)) != nullptr) {
    }
    while (treasures.FreeCount() > 0 &&
           treasures.MakeAt(NearPrincess(240.0f, 135.0f), kBattleChestUnit, 0.0f, 0.0f) != nullptr) {
    }

    CPrincessKnightSet& knights = battle_->Knights();
    if (knights.FormationCount() < kBattleFormation) knights.Hire(kBattleFormation - knights.FormationCount(), true);
    knights.Hire(kBattleArriving, false);
    // Losses always due a relief, with knights left to send.
    knights.knightPool = CPrincessKnightSet::kMaxFormation;
    knights.reliefThreshold = knights.lostCount;
    battle_->SetRemainingMs(kRemainingMs);
    // No stage script holds the knights back from their relief.
    CPrincessCtrlSet& control = battle_->Scripts().Control();
    control.stage.done = true;
    control.common.done = true;
  }

  RecordingGraphics device_;
  Global* global_ = nullptr;
  CPrincessZemra* root_ = nullptr;
  std::unique_ptr<CPrincessBattle> battle_;
  std::unique_ptr<CPrincessFeature_Blaze> blaze_;
  bool loaded_ = false;
  unsigned nextKind_ = 0;
  unsigned nextArrow_ = 0;
  unsigned nextEffect_ = 0;
};

void BM_PrincessBattleFrame(benchmark::State& state) {
  BusyBattle battle;
  if (const char* why = battle.NotBusy()) {
    state.SkipWithError(why);
    return;
  }
  bench::TimeBattleFrames(state, battle, kBattleWarmUpFrames);
}
BENCHMARK(BM_PrincessBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
