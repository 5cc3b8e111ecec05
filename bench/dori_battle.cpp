// Cost and heap allocations of the busiest battle frame on the sample data: a full actor pool on both sides in contact, the sky, the ground and the actors drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/HeroRootSeat.h"
#include "bench/SceneFrames.h"
#include "bench/SampleGameRun.h"
#include "game/Game.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriRootRecords.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/SceneFactory.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/FriendListWriter.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int32_t kSlimeId = 1;
constexpr int kListedCompanions = 24;
// A companion joins once the flag of its item (this base + the item id) is set.
constexpr int kCompanionFlagBase = 200;
// Actors that stray this far are put back, so the battle never ends.
constexpr float kLeftLimit = 200.0f;
constexpr float kRightLimit = 1080.0f;

// The quest root in layer 1 playing sample stage 0, and a battle with every
// pool slot taken: the hero and 24 companions listed, slimes of both sides
// packed around the middle.
class BusyBattle {
 public:
  BusyBattle() : run_(compat::d3d9::RendererKind::None) {
    if (!run_.Started()) return;
    run_.EmptySceneLayers();

    CDoriZemra* root = bench::SeatHeroRoot();
    root->PrepareWindows();
    root->StartStageById(0, 1, 0);
    root->questFlags |= CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
    root->QuestTimer().running = 1;
    root_ = root;
    // The sample's companion, 24 times over: with the hero they fill the
    // battle's actor list.
    hgtools::FriendListWriter friends;
    for (int i = 0; i < kListedCompanions; ++i) friends.Add(hgtools::kSampleItemCompanion);
    CCscvTable& list = root->tables[CDoriZemra::kFriendSlot];
    list.Release();
    list.Storage().Assign(hgtools::ContainerWriter().Add("FriendList", "", friends.Bytes()).Bytes());
    list.LoadChecked(tagFriendTbl::kFileName, sizeof(tagFriendTbl), tagFriendTbl::kStructTag);
    root->CreateCompanions();
    Global::Existing()->eventFlags->Set(kCompanionFlagBase + hgtools::kSampleItemCompanion, 1);

    battle_ = std::make_unique<CDoriBattle>();
    battle_->Init(1, "");
    const DoriMonsterEntry* slime = battle_->FindEntry(kSlimeId);
    if (slime == nullptr) return;
    for (int place = 0; DoriBattleObject* slot = battle_->GetFreeObject(); ++place) {
      battle_->SpawnEnemy(slot, place % 16, place % 2 == 0 ? 2 : 1, slime);
    }
    std::chrono::nanoseconds ignored{};
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(ignored);
  }
  ~BusyBattle() { battle_.reset(); }

  bool Ready() const {
    if (battle_ == nullptr || battle_->Result() != CDoriBattle::kUndecided) return false;
    int listed = 0;
    for (int i = 0; i < CDoriBattle::kObjects; ++i) {
      if (!battle_->Actor(i).inUse) return false;
      listed += battle_->IsListed(battle_->Actor(i)) ? 1 : 0;
    }
    return listed == 1 + kListedCompanions;
  }

  // One battle frame and its draw, then the game's frame (draw list, sound).
  void Frame(std::chrono::nanoseconds& battleTime) {
    for (int i = 0; i < CDoriBattle::kObjects; ++i) {
      BattleActor& actor = battle_->Actor(i);
      actor.status[kStatHp] = 100;
      if (actor.state != kActorWalking && actor.state != kActorKnockedBack) actor.state = kActorWalking;
      if (actor.x < kLeftLimit || actor.x > kRightLimit) actor.x = 640.0f;
    }
    root_->QuestTimer().SetRemain(20000);
    bench::TimedFrame(battleTime, [&] {
      battle_->Update();
      battle_->Draw();
    });
  }

 private:
  bench::SampleGameRun run_;
  CDoriZemra* root_ = nullptr;
  std::unique_ptr<CDoriBattle> battle_;
};

// The whole frame; "battle_us" is the battle's own update and draw.
void BM_BusyBattleFrame(benchmark::State& state) {
  BusyBattle battle;
  bench::MeasureFrames(state, battle, "battle_us", "the sample battle did not fill its pool");
}
BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
