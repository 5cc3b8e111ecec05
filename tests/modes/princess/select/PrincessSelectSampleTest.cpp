// Tests of the sample data the princess stage map opens: its thirty stages open one by one and are all reachable by the keys, their pictures lie on the picture file, and the designs, music and pictures are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "modes/princess/root/PrincessRecords.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/select/PrincessStageNodes.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/sound/SoundRows.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleTree.h"

namespace princess_select_sample_test {
namespace {

using hgtest::SampleTreeInMemory;

// The flags of the stages cleared so far.
std::vector<bool>& Cleared() {
  static std::vector<bool> cleared;
  return cleared;
}
// Turns a flag number back into a stage number. Flags below the base or past the list read as not
// set, and an empty list means that nothing is cleared.
bool ClearedFlag(int n) {
  const int stage = n - princessselect::kClearedFlagBase;
  return stage >= 0 && stage < static_cast<int>(Cleared().size()) && Cleared()[static_cast<size_t>(stage)];
}

class PrincessSelectSample : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dictionary has to be in place before a table is loaded, and TearDown frees it again so
    // that it does not reach other tests.
    GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
    ASSERT_TRUE(stages_.LoadChecked(PRINCESS_MAPSETTING::kFile, PRINCESS_MAPSETTING::kRecordSize, "sample"));
    // The tests index rows by this constant without asking the table again. A fatal failure in
    // SetUp keeps the test body from running on a table of another size.
    ASSERT_EQ(stages_.GetNum(), static_cast<uint32_t>(hgtools::kSamplePrincessStageCount));
  }
  void TearDown() override { FreeCscvDictionary(); }

  const PRINCESS_MAPSETTING& Row(int i) const {
    // The row is viewed inside the table's own memory, so the reference holds only while stages_
    // keeps its data. The index is not checked here.
    return *reinterpret_cast<const PRINCESS_MAPSETTING*>(stages_.GetData(static_cast<uint32_t>(i)));
  }
  // The nodes with the first `cleared` stages cleared.
  std::vector<princessselect::StageNode> Nodes(int cleared) const {
    // Replaces the shared flags, and they stay as set after the call. ClearedFlag then answers for
    // the latest call, not for nodes built earlier.
    Cleared().assign(static_cast<size_t>(hgtools::kSamplePrincessStageCount), false);
    for (int i = 0; i < cleared; ++i) Cleared()[static_cast<size_t>(i)] = true;
    std::vector<princessselect::StageNode> nodes;
    for (int i = 0; i < hgtools::kSamplePrincessStageCount; ++i) {
      nodes.push_back(princessselect::BuildNode(Row(i), i, 0, &ClearedFlag));
    }
    // Linking waits until all nodes exist, because a node's neighbours are chosen from the whole
    // list.
    princessselect::LinkNeighbours(nodes.data(), static_cast<int>(nodes.size()));
    return nodes;
  }

  CCscvTable stages_;
};

// The last stage opens with the first cleared, so a short campaign plays the
// first and then the last.
TEST_F(PrincessSelectSample, TheStagesOpenOneByOneAndTheLastWaitsForTheStagesItNames) {
  for (int cleared = 0; cleared <= hgtools::kSamplePrincessLastStage; ++cleared) {
    const std::vector<princessselect::StageNode> nodes = Nodes(cleared);
    // With three stages cleared, for example, stages 0 to 3 are open and stage 4 onwards is shut.
    // The last stage is left out of this loop as it follows its own rule.
    for (int i = 0; i < hgtools::kSamplePrincessLastStage; ++i) {
      EXPECT_EQ(nodes[static_cast<size_t>(i)].selectable, i <= cleared) << i << " with " << cleared << " cleared";
    }
    EXPECT_EQ(nodes.back().selectable, cleared >= 1) << cleared << " cleared";
  }
  // Each needed stage by itself holds it shut.
  for (int missing : hgtools::kSamplePrincessLastStageNeeds) {
    // Called for its effect on the flags: all stages before the last are cleared, then one is
    // taken back. If the row did not name that stage, the requirements would still be met and the
    // check would fail.
    Nodes(hgtools::kSamplePrincessLastStage);
    Cleared()[static_cast<size_t>(missing)] = false;
    EXPECT_FALSE(princessselect::RequirementsMet(Row(hgtools::kSamplePrincessLastStage), &ClearedFlag)) << missing;
  }
}

// With every stage open, walking the neighbours from the first reaches every
// stage, and every node lies inside the view.
TEST_F(PrincessSelectSample, EveryStageIsReachedByTheKeysFromTheFirst) {
  // Clearing all stages before the last opens the last one too, so no locked node is left out of
  // the neighbour graph.
  const std::vector<princessselect::StageNode> nodes = Nodes(hgtools::kSamplePrincessLastStage);
  std::vector<bool> reached(nodes.size(), false);
  // A breadth-first walk along the links in their own direction. Each stage is queued once, when
  // it is first reached, so links that lead back cannot keep the loop going.
  std::deque<int> next = {0};
  reached[0] = true;
  while (!next.empty()) {
    const int at = next.front();
    next.pop_front();
    for (const int8_t n : nodes[static_cast<size_t>(at)].neighbour) {
      // A negative entry means no neighbour in that direction and must be ruled out before it is
      // used as an index.
      if (n >= 0 && !reached[static_cast<size_t>(n)]) {
        reached[static_cast<size_t>(n)] = true;
        next.push_back(n);
      }
    }
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_TRUE(reached[i]) << "stage " << i;
    // The drawn rectangle has to fit a view of 480 by 270. A picture drawn 24 by 24 starts 12 left
    // of and 18 above its point, so that point may lie from 12 to 468 across and from 18 to 264
    // down.
    EXPECT_GE(nodes[i].position.x + nodes[i].drawnOffset.x, 0.0f) << i;
    EXPECT_LE(nodes[i].position.x + nodes[i].drawnOffset.x + nodes[i].drawnSize.x, 480.0f) << i;
    EXPECT_GE(nodes[i].position.y + nodes[i].drawnOffset.y, 0.0f) << i;
    EXPECT_LE(nodes[i].position.y + nodes[i].drawnOffset.y + nodes[i].drawnSize.y, 270.0f) << i;
  }
}

// Pictures inside the 512 x 512 picture file, the last stage's with its three
// dresses and four flash frames; captions and a detail for every stage.
TEST_F(PrincessSelectSample, EveryStagesPicturesCaptionAndDetailAreThere) {
  constexpr float kSheet = 512.0f;
  for (int i = 0; i < hgtools::kSamplePrincessStageCount; ++i) {
    const PRINCESS_MAPSETTING& row = Row(i);
    const bool last = i == hgtools::kSamplePrincessLastStage;
    // The row's rectangle is already the first dress and the first flash frame, so two more
    // dresses lie below it and three more frames, 3 * 24 = 72, to its right.
    const float dresses = last ? 2.0f * princessselect::kVariantStep : 0.0f;
    const float flash = last ? 3.0f * 24.0f : 0.0f;
    EXPECT_GT(row.smallPicture[2], 0) << i;
    EXPECT_LE(static_cast<float>(row.smallPicture[0] + row.smallPicture[2]) + flash, kSheet) << i;
    EXPECT_LE(static_cast<float>(row.smallPicture[1] + row.smallPicture[3]) + dresses, kSheet) << i;
    // No flash width is added for the big picture, whereas the dresses below it count as they do
    // for the small one.
    EXPECT_LE(static_cast<float>(row.bigPicture[0] + row.bigPicture[2]), kSheet) << i;
    EXPECT_LE(static_cast<float>(row.bigPicture[1] + row.bigPicture[3]) + dresses, kSheet) << i;
    EXPECT_NE(row.caption[0], '\0') << i;
    EXPECT_NE(row.details[0][0], '\0') << i;
    // Checks both directions: a stage with an event must have a label, and a stage without one
    // must leave it empty.
    EXPECT_EQ(std::string(row.preEventLabel).empty(), !hgtools::SamplePrincessStageHasPreEvent(i)) << i;
    EXPECT_EQ(std::string(row.postEventLabel).empty(), !hgtools::SamplePrincessStageHasPostEvent(i)) << i;
  }
}

TEST_F(PrincessSelectSample, TheMapsPicturesMusicAndDesignsAreInTheData) {
  // Each look brings its own copy of the picture file in its own folder, so one look without it
  // fails here with its path.
  for (const hgtools::SampleLook& look : hgtools::kSampleLooks) {
    const std::string path = std::string("res/") + look.folder + "/oujoTex/" + hgtools::kSamplePrincessStagePictures;
    EXPECT_NE(SampleTreeInMemory().Find(path), nullptr) << path;
  }
  // Ties the path the scene opens to the file name the sample data writes, so that renaming one
  // without the other is noticed.
  EXPECT_STREQ(CPrincessStageSelect::kPictureFile,
               (std::string("res/texture/oujoTex/") + hgtools::kSamplePrincessStagePictures).c_str());

  CCscvTable music;
  ASSERT_TRUE(music.LoadChecked("BGM_List.dat", sizeof(tagCscvBGMList), "sample"));
  bool found = false;
  // The table is searched by name, as the scene's music is given as a name and not as a row
  // number.
  for (uint32_t i = 0; i < music.GetNum(); ++i) {
    found = found || std::strcmp(reinterpret_cast<const tagCscvBGMList*>(music.GetData(i))->name,
                                 CPrincessStageSelect::kMusic) == 0;
  }
  EXPECT_TRUE(found) << CPrincessStageSelect::kMusic;

  CCscvTable designs;
  ASSERT_TRUE(designs.LoadChecked("UI_Princess.dat", UI_DESIGN::kRecordSize, "sample"));
  // Windows and the nodes inside them are rows of the same table, so one flat list holds both. The
  // check below proves that a name exists, not which window it belongs to.
  std::vector<std::string> names;
  for (uint32_t i = 0; i < designs.GetNum(); ++i) {
    names.emplace_back(reinterpret_cast<const UI_DESIGN*>(designs.GetData(i))->name);
  }
  const auto has = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  for (const char* name : {CPrincessStageSelect::kStageDesign, CPrincessStageSelect::kControlsDesign,
                           CPrincessStageSelect::kContinueDesign, "PrincessStageDetail", "PrincessNull", "Caption",
                           "Class", CPrincessStageSelect::kVariantHint, "Gold", "Knight", "Column00", "Column07"}) {
    EXPECT_TRUE(has(name)) << name;
  }
}

}  // namespace
}  // namespace princess_select_sample_test
