// PrincessStoryFixture: the princess root seated with a test's stage rows and common script, for the tests of the mode's way in and its story scenes: scenes run by hand with scripted keys, and the requests they leave on the layers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "tests/modes/princess/root/PrincessRootFixture.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/PrincessMapSettingWriter.h"

namespace princessstorytest {

inline constexpr int kSceneEmpty = 1;

// A stage row's story labels.
struct StoryStage {
  std::string before;
  std::string after;
};

class PrincessStoryFixture : public princessroottest::PrincessRootFixture {
 protected:
  PrincessStoryFixture() { hgtest::ResetScriptedKeys(); }
  ~PrincessStoryFixture() override { hgtest::ResetScriptedKeys(); }

  // Stage rows 0, 1... with those labels and no scripts of their own.
  static std::vector<uint8_t> Stages(std::initializer_list<StoryStage> stages) {
    hgtools::PrincessMapSettingWriter writer;
    int number = 0;
    for (const StoryStage& stage : stages) {
      PRINCESS_MAPSETTING& row = writer.Add(number++, "stage", "oujo00.map", PRINCESS_MAPSETTING::kRight);
      hgtools::PrincessMapSettingWriter::SetEventLabels(row, stage.before, stage.after);
    }
    return writer.Bytes();
  }
  // A label whose one row sets the flag and then holds the script for that many frames.
  static void FlagLabel(hgtools::UnrealTimeTableWriter& script, const char* label, int flag, int holdFrames) {
    hgtools::ScriptRow row = hgtools::ScriptCommand(2, 0, {std::to_string(flag)});
    row.weight = holdFrames - 1;
    script.Label(label).Row(row);
  }
  // The root seated on these stage rows (none: no stage table) and common script.
  CPrincessZemra* Seat(const std::vector<uint8_t>& stages, const hgtools::UnrealTimeTableWriter& common,
                       int layer2SceneId = kSceneEmpty) {
    if (stages.empty()) {
      GlobalTables({{"utt_princess_cmn", common.Bytes()}});
    } else {
      GlobalTables({{"PrincessMapsetting", stages}, {"utt_princess_cmn", common.Bytes()}});
    }
    return SeatRoot(layer2SceneId);
  }

  CPrincessZemra& Root() {
    CPrincessZemra* root = CPrincessZemra::GetCurrent();
    EXPECT_NE(root, nullptr);
    return *root;
  }
  void ClearRequests() {
    for (int layer = 1; layer <= 4; ++layer) Layer(layer).requestedSceneId = 0;
  }
  // Frames of the scene until layer 2 is asked for a scene (at most maxFrames); the frames run.
  int RunUntilAsked(CSeqSkeleton& scene, int maxFrames) {
    int frames = 0;
    while (frames < maxFrames && Layer(2).requestedSceneId == 0) {
      hgtest::SceneFrame(scene);
      ++frames;
    }
    return frames;
  }
  // The scene left for sceneId: layers 3 and 4 emptied, layer 2 given it with integer 0.
  void ExpectLeftFor(int sceneId) {
    EXPECT_EQ(Layer(2).requestedSceneId, sceneId);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
  }
  static void StopFade() { CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0); }
};

}  // namespace princessstorytest
