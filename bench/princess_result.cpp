// Cost and heap allocations of the princess stage result's counting frames: the time counting up, the score counting up and the knights paid for one by one, each in its window with the hopping princess drawn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/ClassicBattleBench.h"
#include "modes/princess/result/CPrincessResult.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace {

constexpr int kResultWarmUpFrames = 64;

// Which count the frames run in, with a battle that keeps it going for
// longer than any benchmark runs.
enum class ResultCount { kTime, kScore, kKnights };

// Builds a result scene whose chosen count is still running when the constructor returns. A
// refused table does not stop construction, so callers check Ready() before timing and
// StillCounting() after it.
class ResultCounting : public bench::ClassicBattleGame {
 public:
  explicit ResultCounting(ResultCount count) {
    hgtools::UIDesignTableWriter designs;
    hgtools::AddSamplePrincessResultDesigns(designs);
    hgtools::UIDesignListWriter list;
    list.Add("UI_PrincessResult.dat");
    // One knight a gold piece, as many as the gold buys.
    hgtools::TableWriter balance(sizeof(hgtools::SampleModeBalanceRow));
    hgtools::AddSampleModeBalanceRow(balance, "KnightSupply", {100.0f, 50.0f, 30.0f, 0.0f, 1.0f, 3.0e7f, 0.0f, 3.0e7f});
    // Assigned before the two loads below, which look up their tables by these entry names.
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("LIST_UI_DESIGN", "", list.Bytes())
                            .Add("UI_PrincessResult", "", designs.Bytes())
                            .Add("PrincessBallance", "", balance.Bytes())
                            .Bytes());
    global_->LoadUIDesignList();
    if (global_->princessBalance == nullptr) global_->princessBalance = new CCscvTable();
    // A refused row is only remembered here; the scene is still built, and Ready() then reports
    // false.
    ready_ = global_->princessBalance->LoadChecked("PrincessBallance.dat", 64, "PRINCESS_BALLANCE");

    root_ = princesstest::SeatPrincessRoot();
    // The root keeps a pointer into this object, which stays valid because the destructor deletes
    // the root before the members go.
    root_->currentStage = &stage_;
    root_->currentStageNumber = 0;
    // The saved supply and gold start at zero, so the amounts to count come from the battle result
    // below.
    PrincessSaveRecord& save = *GetPrincessSave();
    save.knightSupply = 0;
    save.gold = 0;
    // Each count long enough not to end while timed.
    PrincessBattleResult& battle = root_->result;
    // A small baseline keeps the counts before the target short; then one field is raised. For
    // kKnights the time stays at 60 frames and the score at 0, while 20000000 gold at one piece a
    // knight leaves a long row of knights to pay for.
    battle = {.goalReached = 1, .gold = 0, .score = 0, .playFrames = 60, .knightsLost = 0};
    if (count == ResultCount::kTime) battle.playFrames = INT32_MAX;
    if (count == ResultCount::kScore) battle.score = 20000000;
    if (count == ResultCount::kKnights) battle.gold = 20000000;
    target_ = count == ResultCount::kTime    ? CPrincessResult::kCountTime
              : count == ResultCount::kScore ? CPrincessResult::kCountScore
                                             : CPrincessResult::kCountKnights;
    scene_ = std::make_unique<CPrincessResult>();
    scene_->Init(0, "");
    // Plays real frames until the target state is reached, relying on the states rising in number.
    // The limit of 2000 keeps a scene that never gets there from hanging the benchmark.
    for (int frame = 0; frame < 2000 && scene_->DisplayState() < target_; ++frame) Frame();
  }
  // The scene goes first, while the root it was built on still exists, and the layer's pointer is
  // cleared before the root is deleted.
  ~ResultCounting() {
    scene_.reset();
    global_->seqManager->Layer(1).scene = nullptr;
    delete root_;
  }

  // Equality matters here: the constructor's loop also stops when the state has jumped past the
  // target, and that must not count as ready.
  bool Ready() const { return ready_ && scene_->DisplayState() == target_ && scene_->WindowRoot() != nullptr; }
  bool StillCounting() const { return scene_->DisplayState() == target_; }
  int Frame() {
    scene_->Update();
    scene_->Draw();
    UpdateUIManagers();
    return FlushFrame();
  }

 private:
  PRINCESS_MAPSETTING stage_{};
  CPrincessZemra* root_ = nullptr;
  std::unique_ptr<CPrincessResult> scene_;
  uint8_t target_ = CPrincessResult::kCountTime;
  bool ready_ = false;
};

void BM_PrincessResultCounting(benchmark::State& state) {
  ResultCounting counting(static_cast<ResultCount>(state.range(0)));
  if (!counting.Ready()) {
    state.SkipWithError("the designs or the balance row were refused, or the count never began");
    return;
  }
  bench::TimeBattleFrames(state, counting, kResultWarmUpFrames);
  // Checked after timing, since a count that ran out would have mixed other frames into the
  // measurement.
  if (!counting.StillCounting()) state.SkipWithError("the count ended while timed");
}
// Each argument is a ResultCount value cast to int and cast back in the function, so the runs are
// labelled count:0 for time, count:1 for score and count:2 for knights.
BENCHMARK(BM_PrincessResultCounting)
    ->ArgName("count")
    ->Arg(static_cast<int>(ResultCount::kTime))
    ->Arg(static_cast<int>(ResultCount::kScore))
    ->Arg(static_cast<int>(ResultCount::kKnights))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
