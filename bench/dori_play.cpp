// Cost and heap allocations of a hero quest play frame on the sample data: the four offline event tables, a typing talk window and a full message log taking a line every frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/SceneFrames.h"
#include "bench/SampleGameRun.h"
#include "game/Game.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"

namespace {

constexpr int kShowAndLog = 1;
constexpr int kLogOnly = 3;
// Every second of quest time the timer is turned back as the goddess does:
// the time tables start over, so the stage table's full-time row starts the
// opening talk again and its window types anew.
constexpr int kRestoreAfterMs = 1000;
constexpr int kWarmUpFrames = 240;

// The quest root alone in the running game, playing sample stage 0.
class QuestPlay {
 public:
  QuestPlay() : run_(compat::d3d9::RendererKind::None) {
    if (!run_.Started()) return;
    run_.EmptySceneLayers();

    root_ = std::make_unique<CDoriZemra>();
    root_->Init(0, "");
    root_->PrepareWindows();
    root_->StartStageById(0, 1, 0);
    root_->questFlags |= CDoriZemra::kFieldActive;
    root_->QuestTimer().running = 1;
    for (int line = 0; line < CDoriZemra::kLogLines; ++line) root_->AddMessage(kLines[line & 1], kLogOnly);
    std::chrono::nanoseconds ignored{};
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame(ignored);
  }
  ~QuestPlay() { root_.reset(); }

  bool Ready() const { return root_ != nullptr && root_->stageTimeTable.RowCount() > 0; }

  // One play frame: the timer, the event tables, a new message, the root's
  // window and draw, then the game's frame (designs, text device, draw list,
  // sound). The quest's own share of it is added to questTime.
  void Frame(std::chrono::nanoseconds& questTime) {
    bench::TimedFrame(questTime, [&] {
      CGameTimer& timer = root_->QuestTimer();
      if (timer.GetRemain() <= timer.limit - kRestoreAfterMs) {
        timer.SetRemain(timer.limit);
        root_->stageTimeTable.Rewind();
        root_->commonTimeTable.Rewind();
        root_->StartEventLabel("DeadDori");
      }
      timer.Advance(1, false);
      root_->RunEventTables();
      root_->AddMessage(kLines[++line_ & 1], kShowAndLog);
      root_->UpdateMessageWindow();
      root_->Draw();
      root_->PostDraw();
    });
  }

 private:
  // Two lines by turns: a line repeated back to back would be logged once.
  static constexpr const char* kLines[2] = {"The hero walks on.", "The sand keeps falling."};

  bench::SampleGameRun run_;
  std::unique_ptr<CDoriZemra> root_;
  int line_ = 0;
};

// The whole frame; "quest_us" is the quest root's own share of it.
void BM_QuestPlayFrame(benchmark::State& state) {
  QuestPlay play;
  bench::MeasureFrames(state, play, "quest_us", "the game or sample stage 0 did not start");
}
BENCHMARK(BM_QuestPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
