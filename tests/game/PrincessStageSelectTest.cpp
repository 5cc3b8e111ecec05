// The princess stage map reached from the mode select on the sample data with a save that has cleared all but the last stage: the cursor moved by keys, the map and the stage's detail window against stored pictures, and the choice asking for the pre-stage event.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/game/PrincessPlayer.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SamplePrincess.h"

namespace {

constexpr const char* kStageMapPicture = "tests/data/princess_stage_map.png";
constexpr const char* kStageDetailPicture = "tests/data/princess_stage_detail.png";

class PrincessStageSelectRun : public princessplay::PrincessPlayer {
 protected:
  CPrincessStageSelect* Map() const { return SubScene<CPrincessStageSelect>(); }

  void ComeToTheMap() {
    // A started run goes from the mode's menu straight to the map.
    ComeToTheMode(hgtest::SampleSave(hgtest::SampleSaveKind::PrincessLastStage),
                  [&] { return Map() != nullptr && Idle(); });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(IsSceneBound(CPrincessStageSelect::kSceneId));
  }
  static const char* FontText(const char* design, const char* node) {
    auto* font = dynamic_cast<CUIFont*>(FindUIChild(design, node));
    return font != nullptr ? font->Text() : "";
  }
};

TEST_F(PrincessStageSelectRun, TheKeysMoveTheCursorAlongTheMapAndTheDetailWindowStartsTheStage) {
  ComeToTheMap();
  if (HasFatalFailure()) return;
  CPrincessStageSelect* map = Map();
  ASSERT_EQ(map->NodeCount(), hgtools::kSamplePrincessStageCount);
  for (int i = 0; i < map->NodeCount(); ++i) EXPECT_TRUE(map->Node(i)->selectable) << "stage " << i;
  EXPECT_TRUE(map->Node(hgtools::kSamplePrincessLastStage)->Airborne() ||
              !map->Node(hgtools::kSamplePrincessLastStage)->cleared)
      << "the last stage is still to play";
  ASSERT_EQ(map->CurrentNode(), 0);
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Caption"), "The Meadow Road");

  // Along the first row of the map, then down to the second row's far end.
  for (int i = 0; i < 3; ++i) Tap(compat::input::kVkRight);
  EXPECT_EQ(map->CurrentNode(), 3);
  Tap(compat::input::kVkDown);
  const int below = map->CurrentNode();
  EXPECT_NE(below, 3);
  EXPECT_GT(map->Node(below)->position.y, map->Node(3)->position.y) << "down leads down";
  Game().Frames(30);
  EXPECT_NEAR(map->Cursor().x, map->Node(below)->cursorPoint.x, 0.5f);
  EXPECT_NEAR(map->Cursor().y, map->Node(below)->cursorPoint.y, 0.5f);
  Picture(kStageMapPicture);

  Tap(kDecide);
  ASSERT_TRUE(map->DetailOpen());
  Game().Frames(4);
  EXPECT_NE(FontText(CPrincessUIMsg::kStageDetailDesign, "Column00")[0], '\0');
  Picture(kStageDetailPicture);

  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return Map() == nullptr; }, 60));
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->currentStageNumber, static_cast<uint32_t>(below));
  EXPECT_EQ(root->currentStage, root->StageRow(below));
  const std::vector<int> asked = Asked(2);
  EXPECT_NE(std::find(asked.begin(), asked.end(), CPrincessStageSelect::kPreEventSceneId), asked.end())
      << "the pre-stage event asked for";
}

}  // namespace
