// Cost and heap allocations of princess battle frames: a full effect pool alone, and one busy frame of every object set (effects, treasures, groups, the HUD's message queue and both script runners), updated, drawn and flushed each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "bench/ClassicBattleBench.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/hud/CPrincessHUD.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tests/runtime/events/EventTablePayload.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int32_t kExplosionId = 30;
constexpr int kGroupMembers = 3;  // with the leader, four enemies a group
constexpr int kLeavesPerFrame = 2;

class BusyEffectPool {
 public:
  // The effect units join the given rows in the root's unit table.
  explicit BusyEffectPool(hgtools::UnitTableWriter units = {}) {
    compat::SetLogSink([](std::string_view) {});
    compat::srand(7);
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    root_ = princesstest::SeatPrincessRoot();

    units.Add({.id = kExplosionId, .name = "blast", .category = 3, .texture = 2, .animMode = kAnimOnce4, .frameCount = 3})
        .Add({.id = CPrincessEffectSet::kMeteorMarkUnitId, .name = "mark", .category = 1, .animMode = kAnimLoop2,
              .frameCount = 4})
        .Add({.id = CPrincessEffectSet::kMeteorUnitId, .name = "rock", .texture = 3, .animMode = kAnimLoop2})
        .Add({.id = CPrincessEffectSet::kFadingUnitId, .name = "smoke", .texture = 1, .animMode = kAnimLoop2});
    loaded_ = princesstest::LoadPrincessUnits(*root_, units.Bytes());
    map_.scrollDirection = 2;
    map_.step = {0.0f, -1.0f};
    set_ = std::make_unique<CPrincessEffectSet>();
    DrawPacket::Setup(&packet_, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u,
                      ~0u, ~0u);
    DrawPacket::Copy(&shadow_, &packet_);
  }
  ~BusyEffectPool() {
    set_.reset();
    root_->unitTable.reset();
    Global::Existing()->seqManager->Layer(1).scene = nullptr;
    delete root_;
    EffectClearAll();
    FreeCscvDictionary();
    Global::DeleteInstance();
    compat::SetLogSink({});
  }
  bool Ready() const { return loaded_ && set_->ActiveCount() == CPrincessEffectSet::kRecords; }

  // Ended effects are replaced in turn by each kind, so the pool stays full.
  void Refill() {
    while (set_->FreeCount() > 0) {
      const Vec2 at{static_cast<float>(compat::rand() % 480), static_cast<float>(compat::rand() % 270)};
      switch (next_++ % 4) {
        case 0: set_->SpawnById(kExplosionId, at); break;
        case 1: set_->SpawnFading(at, 0xFF808080u, 40, 1.5f); break;
        case 2:
          // A wide picture starting a fade, shown for one frame (its script would end it).
          if (PrincessEffect* picture = set_->SpawnPicture(at, {0, 0, 256, 64}, 4, {0, 0, 256, 64})) {
            StartPictureFade(picture, 0x00FFFFFFu, 60);
            picture->flags |= PrincessSprite::kEnded;
          }
          break;
        default: set_->SpawnMeteor(at); break;
      }
    }
  }

  void Update() {
    Refill();
    set_->Update();
    EffectUpdateAll();
  }
  void Draw() { set_->Draw(global_->drawMgr, &packet_, &shadow_); }
  // The packets entered this frame, then the frame flushed.
  int Flush() {
    const int packets = global_->drawMgr->PacketCount();
    global_->drawMgr->Flush();
    device_.graphics.FlushQuads();
    return packets;
  }
  int Frame() {
    Update();
    Draw();
    return Flush();
  }

  CPrincessZemra& Root() const { return *root_; }
  CDrawMgr* DrawManager() const { return global_->drawMgr; }
  DrawPacket* Packet() { return &packet_; }
  DrawPacket* Shadow() { return &shadow_; }

 private:
  RecordingGraphics device_;
  Global* global_ = nullptr;
  CPrincessZemra* root_ = nullptr;
  princesstest::FakeMapView map_;
  std::unique_ptr<CPrincessEffectSet> set_;
  DrawPacket packet_{};
  DrawPacket shadow_{};
  bool loaded_ = false;
  unsigned next_ = 0;
};

// The princess sweeping the screen on a slow figure of eight, gold and tokens kept.
class SweepingPrincess : public PrincessTreasureLinks {
 public:
  bool PrincessControllable() const override { return true; }
  Vec2 PrincessPosition() const override { return at_; }
  RectF PrincessHitBox() const override { return {at_.x - 8.0f, at_.y - 8.0f, at_.x + 8.0f, at_.y + 8.0f}; }
  int32_t FormationCount() const override { return 3; }
  int32_t Gold() const override { return gold_; }
  void SetGold(int32_t gold) override { gold_ = gold; }
  int32_t CycleTokens() const override { return tokens_; }
  void SetCycleTokens(int32_t count) override { tokens_ = count; }
  void PlaySound(int) override {}

  void Step() {
    const float t = static_cast<float>(++frame_) * 0.01f;
    at_ = {240.0f + 220.0f * std::sin(t), 135.0f + 120.0f * std::sin(2.0f * t)};
  }

 private:
  Vec2 at_{240.0f, 135.0f};
  int32_t gold_ = 0;
  int32_t tokens_ = 0;
  int frame_ = 0;
};

// The enemy set as the group set sees it: a fixed roster with a record for
// every leader and member of a full group set; each frame the next enemies in
// roster order leave play. A wiped-out group's reward becomes a treasure.
class EnemyRoster : public PrincessGroupLinks {
 public:
  static constexpr int kEnemies = CPrincessGroupSet::kGroups * (kGroupMembers + 1);

  explicit EnemyRoster(CPrincessTreasureSet* treasures) : treasures_(treasures) {
    for (Enemy& enemy : enemies_) free_[freeCount_++] = &enemy;
  }
  PrincessGroupLink* SpawnLeader(int32_t, const Vec2& at) override { return Take(at); }
  PrincessGroupLink* SpawnMember(int32_t, const Vec2& at) override { return Take(at); }
  void AddGroupBonus(int32_t amount) override { bonus_ += amount; }
  void SpawnUnit(int32_t unitId, const Vec2& at) override { treasures_->MakeAt(at, unitId, 0.5f, -5.5f); }

  void Leave(int count) {
    for (int looked = 0; count > 0 && looked < kEnemies; ++looked) {
      Enemy& enemy = enemies_[next_];
      next_ = (next_ + 1) % kEnemies;
      if (!enemy.inPlay) continue;
      CPrincessGroupSet::Leave(&enemy.link, enemy.at);
      enemy.inPlay = false;
      free_[freeCount_++] = &enemy;
      --count;
    }
  }

 private:
  struct Enemy {
    PrincessGroupLink link;
    Vec2 at;
    bool inPlay = false;
  };
  PrincessGroupLink* Take(const Vec2& at) {
    if (freeCount_ == 0) return nullptr;
    Enemy* enemy = free_[--freeCount_];
    enemy->at = at;
    enemy->inPlay = true;
    return &enemy->link;
  }

  CPrincessTreasureSet* treasures_;
  Enemy enemies_[kEnemies];
  Enemy* free_[kEnemies] = {};
  int freeCount_ = 0;
  int next_ = 0;
  int32_t bonus_ = 0;
};

// The HUD's message window, always open and showing nowhere.
class QuietHudLinks : public PrincessHudLinks {
 public:
  bool OpenMessageWindow() override { return true; }
  void ShowMessage(const char*) override {}
  void CloseMessageWindow() override {}
};

// An event-list row that runs whatever the flags say.
hgtools::TimedRow Unconditional(int32_t command, int32_t param, std::string text) {
  hgtools::TimedRow row = hgtools::TimedCommand(command, param, std::move(text));
  row.required = -1;
  row.forbidden = -1;
  return row;
}

// One busy battle frame: the full effect pool, 256 treasures (coins flung
// from random points, cycle and power-up tokens) with the princess taking
// those she sweeps over, 64 groups losing enemies and coming back, the HUD's
// message queue kept full, a trip event list with a row due every frame and a
// label script running a row every frame (HUD messages and flags) that jumps
// back to its own start.
class BusyPrincessFrame {
 public:
  BusyPrincessFrame() : effects_(Units()) {
    CPrincessZemra& root = effects_.Root();
    treasures_ = std::make_unique<CPrincessTreasureSet>(&princess_);
    roster_ = std::make_unique<EnemyRoster>(treasures_.get());
    groups_ = std::make_unique<CPrincessGroupSet>(roster_.get());
    hud_ = std::make_unique<CPrincessHUD>(&hudLinks_);
    control_ = std::make_unique<CPrincessCtrlSet>();
    control_->SetSoundSink([](int) {});
    groupUnit_ = root.unitTable != nullptr ? root.unitTable->FindUnit(kGroupUnitId) : nullptr;

    hgtools::RealTimeTableWriter trip;
    for (int32_t distance = kTripRows; distance > 0; --distance) {
      trip.Row(distance, Unconditional(distance % 2 == 0 ? 2 : 3, 0, "180"));
    }
    root.outwardEvents = std::make_unique<CRealTimeTable>();
    eventtest::Provide(root.outwardEvents->Table(), trip.Bytes());
    control_->outward.Load("events.dat", root.outwardEvents.get());

    hgtools::UnrealTimeTableWriter script;
    script.Label("Busy");
    for (int i = 0; i < kScriptMessages; ++i) {
      script.Row(hgtools::ScriptCommand(27, 1, {"1", "Knights on the road"}))
          .Row(hgtools::ScriptCommand(i % 2 == 0 ? 2 : 3, 0, {"181"}));
    }
    script.Row(hgtools::ScriptCommand(10, 0, {"Busy"}));
    root.stageScript = std::make_unique<CUnrealTimeTable>();
    eventtest::Provide(root.stageScript->Table(), script.Bytes());
    control_->stage.script = root.stageScript.get();
    control_->stage.Load("events.dat");
    control_->StartScriptLabel("Busy");
  }

  bool Ready() {
    effects_.Refill();
    Refill();
    return effects_.Ready() && groupUnit_ != nullptr && treasures_->FreeCount() == 0 && groups_->FreeCount() == 0 &&
           hud_->QueuedMessages() == kQueuedMessages && !control_->outward.done && !control_->stage.done;
  }

  int Frame() {
    effects_.Update();
    princess_.Step();
    roster_->Leave(kLeavesPerFrame);
    groups_->Update();
    treasures_->Update();
    Refill();
    RunScripts();
    hud_->Update();

    effects_.Draw();
    treasures_->Draw(effects_.DrawManager(), effects_.Packet(), effects_.Shadow());
    hud_->Draw(effects_.DrawManager(), &hudPacket_);
    return effects_.Flush();
  }

 private:
  static constexpr int32_t kCycleUnitId = 40;
  static constexpr int32_t kPowerUpUnitId = 41;
  static constexpr int32_t kGroupUnitId = 50;
  static constexpr int32_t kEnemyUnitId = 7;
  static constexpr int kTripRows = 600;
  static constexpr int kScriptMessages = 8;
  static constexpr size_t kQueuedMessages = 32;

  static hgtools::UnitTableWriter Units() {
    namespace g = princessgroupunit;
    auto treasure = [](int32_t id, int32_t category) {
      return hgtools::UnitSpec{.id = id, .name = "treasure", .category = category, .texture = 5, .box = {8, 8, 16}};
    };
    hgtools::UnitSpec group{.id = kGroupUnitId, .name = "ring", .category = 12};
    group.named = {{g::kLeaderUnitId, kEnemyUnitId}, {g::kMemberUnitId, kEnemyUnitId},
                   {g::kMemberCount, kGroupMembers},  {g::kRingRadius, 30},
                   {g::kRewardUnitId, kPowerUpUnitId}, {g::kBonus, 5}};
    hgtools::UnitSpec powerUp = treasure(kPowerUpUnitId, princesstreasureunit::kPowerUpCategory);
    powerUp.named = {{princesstreasureunit::kPowerUpUnitId, 500}};
    hgtools::UnitTableWriter units;
    units.Add(treasure(princesstreasureunit::kCoinUnitId, 0))
        .Add(treasure(kCycleUnitId, princesstreasureunit::kCycleCategory))
        .Add(powerUp)
        .Add(group);
    return units;
  }
  static Vec2 RandomPoint() {
    return {static_cast<float>(compat::rand() % 480), static_cast<float>(compat::rand() % 270)};
  }

  // Every pool back to full: groups, then coins down to the reserve and
  // tokens after them, and the message queue.
  void Refill() {
    while (groups_->FreeCount() > 0 && groups_->Spawn(*groupUnit_, RandomPoint()) != nullptr) {
    }
    while (treasures_->DropGold(1 + compat::rand() % 9, RandomPoint()) != nullptr) {
    }
    while (treasures_->FreeCount() > 0) {
      const int32_t token = (nextToken_++ % 2 == 0) ? kCycleUnitId : kPowerUpUnitId;
      if (treasures_->MakeAt(RandomPoint(), token, 0.0f, 0.0f) == nullptr) break;
    }
    while (hud_->QueuedMessages() < kQueuedMessages) hud_->PushMessage("The gate opens", 1);
  }

  // The trip list at this frame's distance (starting the trip over when it
  // ends), then the scripts through the control set's own frame.
  void RunScripts() {
    if (--distance_ <= 0) {
      distance_ = kTripRows;
      control_->outward.list->Rewind();
      control_->outward.Load("", control_->outward.list);
    }
    control_->outward.Run(*control_, distance_);
    PrincessRawInput idle;
    idle.available = true;
    control_->UpdateWith(idle);
  }

  BusyEffectPool effects_;
  SweepingPrincess princess_;
  QuietHudLinks hudLinks_;
  std::unique_ptr<CPrincessTreasureSet> treasures_;
  std::unique_ptr<EnemyRoster> roster_;
  std::unique_ptr<CPrincessGroupSet> groups_;
  std::unique_ptr<CPrincessHUD> hud_;
  std::unique_ptr<CPrincessCtrlSet> control_;
  const UnitRecord* groupUnit_ = nullptr;
  DrawPacket hudPacket_{};
  int32_t distance_ = kTripRows + 1;
  unsigned nextToken_ = 0;
};

void BM_PrincessEffectFrame(benchmark::State& state) {
  BusyEffectPool pool;
  pool.Refill();
  if (!pool.Ready()) {
    state.SkipWithError("the unit table was refused or the pool did not fill");
    return;
  }
  bench::TimeBattleFrames(state, pool, kWarmUpFrames);
}
BENCHMARK(BM_PrincessEffectFrame)->Unit(benchmark::kMicrosecond);

void BM_PrincessBusyFrame(benchmark::State& state) {
  BusyPrincessFrame frame;
  if (!frame.Ready()) {
    state.SkipWithError("a unit was refused or a set did not fill");
    return;
  }
  bench::TimeBattleFrames(state, frame, kWarmUpFrames);
}
BENCHMARK(BM_PrincessBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
