// The running game on the sample data: the system UI made by the game state's initialisation, and a scene's button guide drawn by the fade layer.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqMimicry.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/game/FreeSceneIds.h"
#include "tests/support/HeadlessGame.h"

namespace {

// An id of the scene table whose class is not built; the test binds its own host to it.
constexpr int kUiHostSceneId = gametest::kPrototypeMenuSceneId;

// A dialog that shows guide kind 0 while it runs.
class GuideHostScene final : public CSeqMimicry {
 public:
  int Draw() override {
    guide_.Activate();
    return 0;
  }

 private:
  OperateExpl guide_{0, 100.0f};
};

class SystemUIGameTest : public ::testing::Test {
 protected:
  SystemUIGameTest() {
    options_.renderer = compat::d3d9::RendererKind::None;
  }
  ~SystemUIGameTest() override { UnregisterSceneClass(kUiHostSceneId); }

  hgtest::HeadlessOptions options_;
};

TEST_F(SystemUIGameTest, InitialisationMakesBothPartSets) {
  hgtest::HeadlessGame game(options_);
  ASSERT_TRUE(game.Start());
  game.Frame();
  Global* global = game.State();
  ASSERT_NE(global->systemUI, nullptr);
  for (int set : {CSystemUI::kSwitchable, CSystemUI::kLarge}) {
    for (int i = 0; i < CSystemUI::kParts; ++i) {
      const CDrawTex* part = global->systemUI->Part(set, i);
      ASSERT_NE(part, nullptr) << set << " " << i;
      EXPECT_EQ(part->OwnerId(), CSystemUI::kOwnerId);
      EXPECT_EQ(global->drawMgr->DrawTexInSlot(part->Slot()), part);
    }
  }
  // Sample rows are 16 half-size pixels: 32 at the large size.
  EXPECT_FLOAT_EQ(global->systemUI->Part(CSystemUI::kLarge, 49)->packet.width, 32.0f);
  EXPECT_FLOAT_EQ(global->systemUI->Part(CSystemUI::kSwitchable, 133)->packet.srcV, 8 * 32.0f);
}

TEST_F(SystemUIGameTest, AScenesGuideIsDrawnAfterTheFrameAndFadesWhenTheSceneEnds) {
  hgtest::HeadlessGame game(options_);
  ASSERT_TRUE(game.Start());
  // After start-up, so the game's own class for the id does not take it back.
  ASSERT_TRUE(RegisterSceneClass<GuideHostScene>(kUiHostSceneId));
  game.Frame();
  Global* global = game.State();
  global->seqManager->Layer(3).SetNextSeq(0, kUiHostSceneId, "");
  game.Frame();
  ASSERT_NE(dynamic_cast<GuideHostScene*>(global->seqManager->SceneOf(3)), nullptr);

  // The guide's packets wait in the draw manager for the next frame's flush.
  CDrawMgr& packets = *global->drawMgr;
  int glyphs = 0;
  bool backdrop = false;
  for (int i = 0; i < packets.PacketCount(); ++i) {
    const DrawPacket& p = packets.OrderedPacket(i);
    if (p.textureId == CSystemUI::kLargeSheetSlot && p.y == 652.0f) ++glyphs;
    backdrop |= p.textureId == DrawPacket::kNoTexture && p.y == 638.0f && p.colour[0] == 0x7F000000u;
  }
  EXPECT_EQ(glyphs, 2);
  EXPECT_TRUE(backdrop);
  EXPECT_EQ(GuideBackdropAlpha(), 127);

  global->seqManager->Layer(3).SetNextSeq(0, kSceneEmpty, "");
  game.Frames(4);
  EXPECT_EQ(GuideBackdropAlpha(), 112) << "three frames held, then fading";
  game.Frames(10);
  EXPECT_EQ(GuideBackdropAlpha(), 0);
}

}  // namespace
