// The running game on the sample data, stepped until the title host has built its backdrop, for the title scenes' tests.
#pragma once

#include <gtest/gtest.h>

#include "compat/win32/FileRead.h"
#include "frontend/CTitleControl.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/support/HeadlessGame.h"

namespace hgtest {

class TitleFixture : public ::testing::Test {
 protected:
  static constexpr int kFrameLimit = 600;

  void SetUp() override {
    // Pack reads finish as they start, so frame counts do not hang on a worker thread.
    previousReads_ = compat::GetOverlappedMode();
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
    game_ = std::make_unique<HeadlessGame>(Options());
    ASSERT_TRUE(game_->Start());
  }

  void TearDown() override {
    game_.reset();
    compat::SetOverlappedMode(previousReads_);
  }

  // Logic tests draw no pixels; picture tests override this.
  virtual HeadlessOptions Options() {
    HeadlessOptions options;
    options.renderer = compat::d3d9::RendererKind::None;
    return options;
  }

  CSeqManagerMeta& Layers() { return *game_->State()->seqManager; }
  CSeqManager& Layer(int n) { return Layers().Layer(n); }
  // The title host on layer 1, or null.
  CTitleControl* Host() { return dynamic_cast<CTitleControl*>(Layers().SceneOf(1)); }

  // Frames until the predicate holds after a frame; false when it never did.
  template <class Predicate>
  bool RunUntil(Predicate done, int limit = kFrameLimit) {
    for (int i = 0; i < limit; ++i) {
      if (!game_->Frame()) return false;
      if (done()) return true;
    }
    return false;
  }
  bool RunUntilHostRuns() {
    return RunUntil([&] { return Host() != nullptr && Host()->CurrentState() == CTitleControl::kRunning; });
  }
  // The title host again on layer 1 with this request, as every return to the title makes it.
  void RequestHost(int requestInt) { Layer(1).SetNextSeq(requestInt, 10, ""); }

  std::unique_ptr<HeadlessGame> game_;
  compat::OverlappedMode previousReads_ = compat::OverlappedMode::Worker;
};

}  // namespace hgtest
