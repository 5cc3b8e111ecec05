// The summon HUD on its sample design: the enemies left and the points collected, and the Big-4 nodes shown while one is ready.
#include <gtest/gtest.h>

#include <string>

#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "tests/modes/evillord/summon/SatanSummonFixture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace satansummontest {
namespace {

// Opens the summon HUD on the sample design and checks that its nodes follow the battle's
// counters. The test changes battle_ directly, runs some UI frames, then reads the font's text and
// the active flags, as the nodes pick up a change only during an update. The UI design list must
// be loaded before the HUD is opened.
class SatanSummonHudTest : public SatanSummonFixture {
 protected:
  SatanSummonHudTest() {
    AddLayers();
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("LIST_UI_DESIGN", "",
                                 hgtools::UIDesignListWriter().Add(hgtools::kSampleSatanSummonDesignFile).Bytes())
                            .Add("UI_SatanSummon", "", hgtools::SampleSatanSummonDesigns())
                            .Bytes());
    global_->LoadUIDesignList();
  }
  // This runs before the base destructor, so the HUD, which was opened on the battle, is closed
  // while the battle still exists.
  ~SatanSummonHudTest() override { CloseAllUIWindows(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      global_->drawMgr->Flush();
      UpdateUIManagers();
    }
  }
};

TEST_F(SatanSummonHudTest, ShowsWhatIsLeftToDefeatAndTheBig4WhileReady) {
  CBaseUI* hud = SatanBattle_OpenSummonHud(*battle_);
  ASSERT_NE(hud, nullptr);
  auto* font = dynamic_cast<CUIFont*>(CBaseUI::FindChild(hud, "font"));
  auto* button = dynamic_cast<CUITex*>(CBaseUI::FindChild(hud, "Big4Button"));
  CBaseUI* ready = CBaseUI::FindChild(hud, "Big4Font");
  ASSERT_NE(font, nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(ready, nullptr);
  battle_->enemiesPlaced = 7;
  battle_->enemiesDefeated = 3;
  battle_->ministersPlaced = 2;
  battle_->ministersDefeated = 1;
  Frames(2);
  // Enemies and ministers are counted together: (7 - 3) + (2 - 1) = 5, padded with blanks to three
  // characters.
  EXPECT_STREQ(font->Text(), "  5");
  EXPECT_FALSE(button->IsActive());
  EXPECT_FALSE(ready->IsActive());
  ASSERT_NE(button->Drawable(), nullptr);
  EXPECT_EQ(button->Drawable()->packet.blend, DrawPacket::kBlendOne);

  battle_->summon.big4Ready = 1;
  battle_->summon.collectedPoints = 1230;
  // The same font node serves two numbers: with workNum at 1 it shows the collected points,
  // followed by a two-byte suffix, in place of the enemies left.
  font->Record()->workNum = 1;
  Frames(1);
  EXPECT_EQ(std::string(font->Text()), "1230\x82\x66");
  EXPECT_TRUE(button->IsActive());
  EXPECT_TRUE(ready->IsActive());
}

}  // namespace
}  // namespace satansummontest
