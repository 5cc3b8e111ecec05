// Cost and heap allocations of princess stage map frames: thirty hopping stages, the cursor walking them on held directions, the map's window run by the design machinery, drawn and flushed each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCount.h"
#include "bench/RecordingGraphics.h"
#include "compat/Log.h"
#include "compat/input/ScriptedInput.h"
#include "compat/input/VirtualKeys.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/PrincessMapSettingWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace {

// Times a stage map scene driven by scripted keys, and counts the heap allocations made along the
// way. The rig puts in-memory tables into the global dictionary, seats a root, then starts the
// scene on top of them. Each frame passes from key state through input, scene and window updates
// to drawing and two flushes. The benchmark first checks that the scene started, then warms it up,
// and measures only the frames after that.
constexpr int kWarmUpFrames = 120;
constexpr int kStages = 30;
// The held direction turns every this many frames, so the cursor keeps moving.
constexpr int kTurnFrames = 90;

// Thirty stages on the sample's map, none needing another: on a fresh save
// every one hops.
std::vector<uint8_t> HoppingStages() {
  hgtools::PrincessMapSettingWriter stages;
  for (int i = 0; i < kStages; ++i) {
    PRINCESS_MAPSETTING& row = stages.Add(i, "Stage " + std::to_string(i), "oujo00.map", PRINCESS_MAPSETTING::kRight);
    const int line = i / 6;
    // Even rows run left to right and odd rows back, so consecutive stages stay neighbours. Stage
    // 7 is in row 1 at column 5 - 1 = 4, giving x = 48 + 4 * 76 = 352 and y = 56 + 48 = 104.
    row.nodeX = 48 + (line % 2 == 0 ? i % 6 : 5 - i % 6) * 76;
    row.nodeY = 56 + line * 48;
    row.smallPicture[2] = row.smallPicture[3] = hgtools::kSamplePrincessStagePictureCell;
    // Stages 9, 19 and 29 get the double-size picture.
    row.pictureScale = i % 10 == 9 ? 2.0f : 1.0f;
    row.bigPicture[2] = row.bigPicture[3] = 128;
    for (int detail = 0; detail < 8; ++detail) hgtools::PrincessMapSettingWriter::SetDetail(row, detail, "A line");
  }
  return stages.Bytes();
}

class StageMapRig {
 public:
  StageMapRig() {
    compat::SetLogSink([](std::string_view) {});
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr(&device_.graphics);
    // The tables must be in the dictionary before the design list, the root's tables and the scene
    // are loaded.
    GlobalCscv().Assign(
        hgtools::ContainerWriter()
            .Add("LIST_UI_DESIGN", "", hgtools::UIDesignListWriter().Add(hgtools::kSamplePrincessDesignFile).Bytes())
            .Add("UI_Princess", "", hgtools::SamplePrincessDesigns())
            .Add("PrincessMapsetting", "", HoppingStages())
            .Bytes());
    global_->LoadUIDesignList();
    root_ = princesstest::SeatPrincessRoot();
    root_->LoadTables();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
    scene_ = std::make_unique<CPrincessStageSelect>();
    scene_->Init(0, "");
  }
  ~StageMapRig() {
    // The scene goes first, while the root and the global it was started on still exist. The
    // layer's scene pointer is cleared before the root is deleted, and device_, a member, outlives
    // the draw manager that was given its graphics.
    scene_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    Global::Existing()->seqManager->Layer(1).scene = nullptr;
    delete root_;
    FreeCscvDictionary();
    Global::DeleteInstance();
    compat::SetLogSink({});
  }
  bool Ready() const { return scene_->NodeCount() == kStages && scene_->Window() != nullptr; }

  // One frame: the held direction, the input read, the scene, its windows, its drawing.
  void Frame() {
    // Frames 0 to 89 hold right, 90 to 179 hold left. Both keys are set every frame, so exactly
    // one is down.
    const bool right = frame_++ / kTurnFrames % 2 == 0;
    compat::input::Scripted().SetKey(compat::input::kVkRight, right);
    compat::input::Scripted().SetKey(compat::input::kVkLeft, !right);
    CWin32Input::Instance().Update();
    scene_->Update();
    UpdateUIManagers();
    scene_->Draw();
    global_->drawMgr->Flush();
    device_.graphics.FlushQuads();
  }
  int Moves() const { return scene_->CurrentNode(); }

 private:
  RecordingGraphics device_;
  Global* global_ = nullptr;
  CPrincessZemra* root_ = nullptr;
  std::unique_ptr<CPrincessStageSelect> scene_;
  long frame_ = 0;
};

void BM_PrincessStageMap(benchmark::State& state) {
  StageMapRig rig;
  if (!rig.Ready()) {
    state.SkipWithError("the stage map did not start");
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) rig.Frame();
  // Created after the warm-up, so allocations from setup and the first 120 frames stay out of the
  // per-frame figures.
  const benchalloc::Tally tally;
  for (auto _ : state) {
    rig.Frame();
    benchmark::DoNotOptimize(rig.Moves());
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(tally.Game()) / frames;
  state.counters["driver_allocs_per_frame"] = static_cast<double>(tally.Libraries()) / frames;
}
BENCHMARK(BM_PrincessStageMap)->Unit(benchmark::kMicrosecond);

}  // namespace
