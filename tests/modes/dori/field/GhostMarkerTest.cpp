// The ghost marker over a run loaded into the ghost store: where it stands by play time, its cross-fade, countdown, events and end, and the root's stepping of it.
#include "modes/dori/field/GhostMarker.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/GhostRaceServices.h"
#include "steam/LiveStrageData.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/dori/root/EventTestSupport.h"
#include "tools/writers/GhostFileWriter.h"
#include "world/chars/DoriPorts.h"

namespace {

// The writer and the store must be given the same stage number for the run to be taken.
constexpr int kGhostStage = 7;
constexpr int32_t kFrameMs = 16;

// Sample i stands on column i, row 4, facing i mod 4: a step every 300 ms.
hgtools::GhostRun WalkingRun(int samples) {
  hgtools::GhostRun run;
  // Columns wrap at 128, so sample 130 stands on column 2, facing 2.
  for (int i = 0; i < samples; ++i) run.samples.push_back(ghostfile::PackSample(i % 128, 4, i % 4));
  return run;
}

// A loaded run in the ghost store, read through the ghost race's calls.
class LoadedRun {
 public:
  // The store is built before the hooks go in, and the destructor clears the hooks before the
  // store goes away.
  LoadedRun() { InstallGhostRaceHooks(); }
  ~LoadedRun() { SetGhostRaceHooks({}); }
  void Load(const hgtools::GhostRun& run) {
    // The run is written out as a ghost file and taken in as a download, so the tests read it
    // through the file format and not straight from the struct.
    hgtools::GhostFileWriter file;
    file.SetRun(kGhostStage, run);
    ASSERT_TRUE(store_.TakeDownloadedFile(file.Bytes(), kGhostStage));
  }

 private:
  LiveStrageData store_;
};

class GhostMarkerTest : public doritest::DoriFixture {
 protected:
  GhostMarkerTest() {
    AddLayers({{2, kDoriFieldSceneId}});
    marker_ = std::make_unique<GhostMarker>();
  }
  // Loads the run and starts the marker on it as the stage's start flag does.
  void Start(const hgtools::GhostRun& run) {
    // The order matters: Restart needs a loaded run and enabled set, or it leaves the marker not
    // ready. PollEvent reports nothing until running is set.
    run_.Load(run);
    marker_->enabled = 1;
    marker_->Restart();
    marker_->running = 1;
  }

  // Declared before marker_, so the marker is destroyed while the hooks are still installed.
  LoadedRun run_;
  std::unique_ptr<GhostMarker> marker_;
};

TEST_F(GhostMarkerTest, OnceItsCrossFadeIsDoneTheMarkerStandsOnTheSampleOfThePlayTime) {
  Start(WalkingRun(400));
  ASSERT_EQ(marker_->ready, 1);
  EXPECT_EQ(marker_->shownTile, (GhostMarker::Tile{0, 4, 0}));
  int settled = 0;
  // 400 samples of 300 ms cover exactly the 120000 ms walked here, so the marker does not run out
  // of samples.
  for (int32_t t = kFrameMs; t < 120000; t += kFrameMs) {
    marker_->Update(t);
    ASSERT_EQ(marker_->present, 1);
    // During a fade the marker has not settled on the new tile yet, so only frames outside one are
    // compared.
    if (marker_->crossFade != 0) continue;
    // At 768 ms, for example, 768 / 300 gives sample 2, so the tile is column 2, row 4, facing 2.
    const int sample = t / 300;
    ASSERT_EQ(marker_->shownTile, (GhostMarker::Tile{sample % 128, 4, sample % 4})) << "at " << t;
    ++settled;
  }
  // Of 7499 frames, each of the 399 moves spends about ten fading, which leaves roughly 3500. The
  // bound keeps the test from passing by skipping nearly everything.
  EXPECT_GT(settled, 3000);
}

TEST_F(GhostMarkerTest, AGhostStandingStillKeepsItsAlphaAndAOneTileMoveFadesInElevenFrames) {
  hgtools::GhostRun run;
  run.samples.assign(10, ghostfile::PackSample(5, 5, 2));
  run.samples.push_back(ghostfile::PackSample(6, 5, 1));
  Start(run);
  int32_t t = 0;
  // Ten equal samples last until 3000 ms. The loop stops at 2992, so the next frame, at 3008, is
  // the first to read sample 10.
  while (t + kFrameMs < 3000) {
    t += kFrameMs;
    marker_->Update(t);
    ASSERT_EQ(marker_->alpha, GhostMarker::kFullAlpha);
    ASSERT_EQ(marker_->crossFade, 0);
  }
  // The play time reaches the next sample: the fade runs 159, 144 ... 9, then the jump.
  int frames = 0;
  // The cap of 20 frames ends the loop if the fade never finishes; the count check below then
  // fails instead of the test hanging.
  do {
    t += kFrameMs;
    marker_->Update(t);
    ++frames;
    if (marker_->crossFade != 0) {
      EXPECT_EQ(marker_->alpha, GhostMarker::kFullAlpha - GhostMarker::kFadeStep * frames);
    }
  } while (marker_->crossFade != 0 && frames < 20);
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(marker_->alpha, GhostMarker::kFullAlpha);
  EXPECT_EQ(marker_->shownTile, (GhostMarker::Tile{6, 5, 1}));
}

TEST_F(GhostMarkerTest, AStoppedTimerHoldsTheGhostWhereItIs) {
  Start(WalkingRun(20));
  // 310 ms is just inside sample 1, so a fade is under way and a further step would show in the
  // alpha.
  marker_->Update(310);
  const int32_t alpha = marker_->alpha;
  const int32_t counter = marker_->frameCounter;
  for (int i = 0; i < 5; ++i) marker_->Update(310);
  EXPECT_EQ(marker_->alpha, alpha);
  EXPECT_EQ(marker_->frameCounter, counter);
  EXPECT_EQ(marker_->lastTime, 310);
}

TEST_F(GhostMarkerTest, TheCountdownReadsTheSecondsToTheRecordedFinishRoundedUp) {
  struct Case {
    std::vector<uint32_t> events;
    int32_t finish;
  };
  // Kinds 1 and 26 give the finish time, while kinds 2 and 3 do not, so the last case falls back
  // to the default.
  const Case cases[] = {
      {{ghostfile::PackEvent(2, 500), ghostfile::PackEvent(1, 65432)}, 65432},
      {{ghostfile::PackEvent(26, 90001)}, 90001},
      {{ghostfile::PackEvent(3, 1000)}, GhostMarker::kDefaultFinishMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finish);
    hgtools::GhostRun run = WalkingRun(400);
    run.events = c.events;
    Start(run);
    EXPECT_EQ(marker_->finishTime, c.finish);
    struct Read {
      int32_t t;
      int32_t seconds;
    };
    // For a finish at 65432 the first read is (65432 + 999) / 1000 = 66. One second and one
    // millisecond before the finish both read 1, and the finish itself reads 0.
    for (const Read& read : {Read{0, (c.finish + 999) / 1000}, Read{c.finish - 1000, 1}, Read{c.finish - 1, 1},
                             Read{c.finish, 0}}) {
      marker_->Update(read.t);
      EXPECT_EQ(marker_->GetCountdown(read.t), read.seconds) << "at " << read.t;
    }
  }
}

TEST_F(GhostMarkerTest, FromFourHundredEightySecondsOnThereIsNoMarker) {
  // 1600 samples of 300 ms fill exactly 480000 ms, so the marker is not lost early for want of
  // samples.
  Start(WalkingRun(1600));
  marker_->Update(479999);
  EXPECT_EQ(marker_->present, 1);
  EXPECT_EQ(marker_->GetCountdown(479999), 0);  // long past the finish: never below 0
  marker_->Update(480000);
  EXPECT_EQ(marker_->present, 0);
  EXPECT_EQ(marker_->GetCountdown(480000), 0);
  marker_->Update(600000);
  EXPECT_EQ(marker_->present, 0);
}

TEST_F(GhostMarkerTest, DueEventsComeOneAFrameAndTheFinishEndsTheFieldGhost) {
  hgtools::GhostRun run = WalkingRun(100);
  // Two events share 1000 ms: they come out in list order, one per call, and a third call at that
  // time gives 0.
  run.events = {ghostfile::PackEvent(2, 1000), ghostfile::PackEvent(7, 1000), ghostfile::PackEvent(1, 5000)};
  Start(run);
  EXPECT_EQ(marker_->PollEvent(999), 0);
  EXPECT_EQ(marker_->PollEvent(1000), 2);
  EXPECT_EQ(marker_->inDungeon, 1);
  EXPECT_EQ(marker_->PollEvent(1000), 7);
  EXPECT_EQ(marker_->PollEvent(1000), 0);
  // Reaching the finish time in Update does not end the ghost; taking the finish event from
  // PollEvent does. The countdown for 4000 is therefore still above 0 in between.
  marker_->Update(5000);
  EXPECT_GT(marker_->GetCountdown(4000), 0);
  EXPECT_EQ(marker_->PollEvent(5000), 1);
  EXPECT_EQ(marker_->finished, 1);
  EXPECT_EQ(marker_->dungeonMode, 1);
  // The marker disappears on the first Update after the finish event.
  marker_->Update(5016);
  EXPECT_EQ(marker_->present, 0);
  EXPECT_EQ(marker_->GetCountdown(5016), 0);
  // Without running nothing is reported.
  marker_->running = 0;
  EXPECT_EQ(marker_->PollEvent(100000), 0);
}

TEST_F(GhostMarkerTest, NotChosenForTheStageTheMarkerStaysFinishedAndNotReady) {
  run_.Load(WalkingRun(10));
  marker_->enabled = 0;
  // Set beforehand so that the 0 below shows Restart clearing it. A run is loaded, so enabled is
  // the one thing lacking.
  marker_->ready = 1;
  marker_->Restart();
  EXPECT_EQ(marker_->ready, 0);
  EXPECT_EQ(marker_->finished, 1);
  EXPECT_EQ(marker_->present, 0);
  EXPECT_EQ(marker_->GetCountdown(0), 0);
}

TEST_F(GhostMarkerTest, ABossHandsItsFramesOverAndFreeingKeepsNoList) {
  const int32_t frames[] = {41, 42, 43};
  marker_->SetDungeonImages(frames, 3);
  ASSERT_TRUE(marker_->HasDungeonImages());
  EXPECT_EQ(marker_->dungeonImages[2], 43);
  // A count of 0 leaves no list even though the pointer is valid.
  marker_->SetDungeonImages(frames, 0);
  EXPECT_FALSE(marker_->HasDungeonImages());
  marker_->SetDungeonImages(frames, 2);
  marker_->FreeDungeonImages();
  EXPECT_FALSE(marker_->HasDungeonImages());
  // The count outlives the list, so ask HasDungeonImages and not the count whether there are
  // images.
  EXPECT_EQ(marker_->dungeonImageCount, 2);
}

// ---- the root's side ----

class RootGhostTest : public eventroottest::RootEventTest {
 protected:
  RootGhostTest() { AddLayers({{2, kDoriFieldSceneId}}); }

  LoadedRun run_;
};

TEST_F(RootGhostTest, TheStartFlagSetsTheGhostOffAndItsEventsStartTheirLogLabels) {
  ASSERT_NE(root_->ghostMarker, nullptr);
  hgtools::GhostRun run = WalkingRun(100);
  run.events = {ghostfile::PackEvent(3, 1000), ghostfile::PackEvent(12, 1000)};
  run_.Load(run);
  LoadScript(root_->commonScript,
             hgtools::UnrealTimeTableWriter()
                 .Label("Ghost_Log_02", eventroottest::CountRow(1))
                 .Label("Ghost_Log_11", eventroottest::CountRow(10)));
  root_->ghostMarker->enabled = 1;
  // Enabled alone is not enough: lastTime stays 0 because the marker is not updated.
  root_->StepGhostPlayback();  // not ready before the start flag
  EXPECT_EQ(root_->ghostMarker->lastTime, 0);

  // Flag 199 is the start flag; it makes the marker ready and sets it running in one go.
  root_->OnEventFlagSet(199);
  EXPECT_EQ(root_->ghostMarker->ready, 1);
  EXPECT_EQ(root_->ghostMarker->running, 1);
  // Just past 1000 ms, so both events are due at once and the steps below show them being handed
  // out singly.
  root_->QuestTimer().total = 1000.4f;
  // Kind k starts "Ghost_Log_%02d" of k - 1, one event a frame.
  root_->StepGhostPlayback();
  EXPECT_EQ(root_->commonScript.RunningCount(), 1);
  root_->StepGhostPlayback();
  EXPECT_EQ(root_->commonScript.RunningCount(), 2);
  // No event is left, so the count stays at 2.
  root_->StepGhostPlayback();
  EXPECT_EQ(root_->commonScript.RunningCount(), 2);

  // The game over stops it until the next start.
  root_->StopGhostPlayback();
  EXPECT_EQ(root_->ghostMarker->ready, 0);
}

TEST_F(RootGhostTest, TheStageChoiceEnablesTheMarkerAndHardModeHasNone) {
  ASSERT_NE(root_->ghostMarker, nullptr);
  // The last argument is the ghost choice. It only sets enabled; running waits for the start flag.
  root_->StartStageById(0, 0, 1);
  EXPECT_EQ(root_->ghostMarker->enabled, 1);
  EXPECT_EQ(root_->ghostMarker->running, 0);
  root_->StartStageById(0, 0, 0);
  EXPECT_EQ(root_->ghostMarker->enabled, 0);

  // One root at a time: they share their drawables' owner.
  delete root_;
  // Set before the new root is built, because the constructor decides whether there is a marker at
  // all.
  global_->Progress().hard_mode = 1;
  root_ = new eventroottest::RecordingRoot();
  EXPECT_EQ(root_->ghostMarker, nullptr);
  // With no marker, the start flag, the step and the stop must all do nothing; reaching the end
  // without a crash is the check.
  root_->OnEventFlagSet(199);
  root_->StepGhostPlayback();
  root_->StopGhostPlayback();
}

TEST_F(RootGhostTest, TheFieldShowsOneDarkFigureTwoWhileItFadesAndNoneFromTheRunsEnd) {
  hgtools::GhostRun run;
  run.samples.assign(10, ghostfile::PackSample(5, 5, 2));
  run.samples.push_back(ghostfile::PackSample(6, 5, 1));
  run_.Load(run);
  GhostMarker& marker = *root_->ghostMarker;
  marker.enabled = 1;
  root_->OnEventFlagSet(199);
  CDrawMgr& draws = *global_->drawMgr;
  // The figures drawn now, and the alpha of the first.
  auto drawn = [&](int32_t t, uint32_t* firstAlpha) {
    root_->QuestTimer().total = static_cast<float>(t);
    root_->StepGhostPlayback();
    // Flush empties the packets of the previous call, so the count below covers this Draw alone.
    draws.Flush();
    marker.Draw(root_->State().ownHero);
    // The alpha is the top byte of the colour; the low 24 bits, checked further down, are the
    // figure's tint.
    if (firstAlpha != nullptr && draws.PacketCount() > 0) *firstAlpha = draws.OrderedPacket(0).colour[0] >> 24;
    return draws.PacketCount();
  };
  uint32_t alpha = 0;
  EXPECT_EQ(drawn(100, &alpha), 1);
  EXPECT_EQ(alpha, static_cast<uint32_t>(GhostMarker::kFullAlpha));
  EXPECT_EQ(draws.OrderedPacket(0).colour[0] & 0xFFFFFFu, 0x010101u) << "a dark silhouette";
  // 3000 / 300 is sample 10, the first on the next tile, so both the old and the new figure are
  // drawn.
  EXPECT_EQ(drawn(3000, nullptr), 2) << "fading out of one tile and into the next";
  // Over a battle on the field the ghost is not drawn.
  global_->seqManager->Layer(3).currentSceneId = kDoriBattleSceneId;
  EXPECT_EQ(drawn(3016, nullptr), 0);
  // Put back so that the next 0 comes from the play time and not from the battle.
  global_->seqManager->Layer(3).currentSceneId = 0;
  EXPECT_EQ(drawn(480000, nullptr), 0);
  marker.running = 0;
  EXPECT_EQ(drawn(100, nullptr), 0);
}

}  // namespace
