// The front end's screens in the running game, reached by keys: the mode select's highlight bar and description, and the world map's question before the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/win32/FileRead.h"
#include "compat/win32/Random.h"
#include "frontend/CCharaMenu.h"
#include "frontend/CTitle.h"
#include "frontend/TitleMenuParts.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/menu/SelectYesNoMenu.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "modes/dori/menu/StageSystemMenu.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/StoredPicture.h"

namespace {

using testkeys::kDecideKey;
using testkeys::kDownKey;
using testkeys::kUpKey;
constexpr int kEnterKey = 13;
constexpr int kDescriptionSlot = 27;

class FrontEndScreens : public heroquestrun::HeroQuestRunTest {
 protected:
  static CSeqSkeleton* SceneOf(hgtest::HeadlessGame& game, int layer) {
    return game.State()->seqManager->SceneOf(layer);
  }
  // Decide now and then from the title until the mode select chooses.
  static CCharaMenu* ReachModeSelect(hgtest::HeadlessGame& game) {
    auto menu = [&] { return dynamic_cast<CCharaMenu*>(SceneOf(game, 2)); };
    auto title = [&] { return dynamic_cast<CTitle*>(SceneOf(game, 2)); };
    if (!game.RunUntil([&] { return title() != nullptr && title()->CurrentState() == CTitle::kKeyWait; }, 3000)) {
      return nullptr;
    }
    RunPressing(game, [&] { return menu() != nullptr && menu()->state == CCharaMenu::kChoosing; }, 3000, 20);
    return menu();
  }
  static compat::image::Image Capture(hgtest::HeadlessGame& game) {
    compat::image::Image picture;
    EXPECT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
    return picture;
  }
  // The mean brightness of a band of rows at the menu's left.
  static int Brightness(const compat::image::Image& picture, int top, int bottom) {
    long sum = 0;
    long count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 60; x < 500; ++x) {
        const uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
        sum += (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
        ++count;
      }
    }
    return static_cast<int>(sum / std::max(1L, count) / 3);
  }
};

TEST_F(FrontEndScreens, TheModeSelectsBarFollowsTheCursorAndItsDescriptionEndsOnTheScreen) {
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::OpenGL));
  ASSERT_TRUE(game.Start());
  compat::srand(1);  // the title's flyer and sparkles
  CCharaMenu* menu = ReachModeSelect(game);
  ASSERT_NE(menu, nullptr);
  game.Frames(60);  // the description types itself out
  const compat::image::Image first = Capture(game);

  // The description ends before the screen's right edge; one too long for
  // the room beside the menu is broken into lines there, at spaces or after
  // full-width characters, never inside a run of narrow letters.
  CFontDevice& font = *game.State()->fontDevice;
  EXPECT_LE(676 + font.TextWidth(kDescriptionSlot), 1280 - 32);
  titlemenu::SetDescription(kDescriptionSlot, "Short.");
  const int oneLine = font.TextHeight(kDescriptionSlot);
  const auto fullWidthLetters = [](int times) {
    std::string text;
    for (int n = 0; n < times; ++n) {
      for (char letter = 0; letter < 10; ++letter) text += std::string("\x82") + static_cast<char>(0x60 + letter);
    }
    return text;
  };
  const std::string texts[] = {
      "Beat the evil lord before time runs out, then walk home through every town of the kingdom.",
      "Press |A| or |B| to pick, then press |C| to run the whole quest against the clock at once.",
      // Full-width letters without a space: "ＡＢＣＤＥＦＧＨＩＪ" six times over.
      fullWidthLetters(6),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    titlemenu::SetDescription(kDescriptionSlot, text.c_str());
    EXPECT_LE(676 + font.TextWidth(kDescriptionSlot), 1280 - 32);
    EXPECT_GT(font.TextHeight(kDescriptionSlot), oneLine) << "more than one line";
  }
  game.Frame();  // the menu's own description again

  game.PressKey(kDownKey);
  game.Frame();
  game.PressKey(kDownKey);
  game.Frames(4);
  ASSERT_EQ(menu->cursor, 2);
  const compat::image::Image third = Capture(game);
  // The bar of row r spans y 88 + 40 r to 142 + 40 r.
  const auto bar = [&](const compat::image::Image& picture, int row) {
    return Brightness(picture, 100 + 40 * row, 130 + 40 * row);
  };
  EXPECT_NE(bar(first, 0), bar(third, 0)) << "the bar has left row 0";
  EXPECT_NE(bar(first, 2), bar(third, 2)) << "and stands at row 2";
  EXPECT_NEAR(bar(first, 0), bar(third, 2), 12) << "the same bar";
  hgtest::ExpectNearStoredPicture(third, "tests/data/mode_select_row2.png", 20000);
}

TEST_F(FrontEndScreens, TheWorldMapsQuestionBeforeTheTitleOpensOnNo) {
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::OpenGL));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {}));
  const auto map = [&] { return dynamic_cast<CDoriNewStageSelect*>(SceneOf(game, 2)); };
  ASSERT_TRUE(game.RunUntil(
      [&] { return map() != nullptr && !CPostSeq::FadeRunning() && map()->Info()->AtRest(); }, 600));
  game.Frames(20);

  // Enter opens the system menu; its last row asks before the title.
  game.PressKey(kEnterKey);
  ASSERT_TRUE(game.RunUntil([&] { return map()->SystemMenu()->slideState == SlideInfoBase::kOpen; }, 60));
  for (int row = 0; row < 4; ++row) {
    game.PressKey(kDownKey);
    game.Frame();
  }
  game.PressKey(kDecideKey);
  const auto question = [&] { return map()->SystemMenu()->Question(); };
  ASSERT_TRUE(game.RunUntil([&] { return question() != nullptr && question()->slideState == SlideInfoBase::kOpen; },
                            60));
  game.Frames(2);
  EXPECT_EQ(question()->answer, SelectYesNoMenu::kNo) << "a row is highlighted from the start";
  const compat::image::Image asked = Capture(game);
  hgtest::ExpectNearStoredPicture(asked, "tests/data/back_to_title_question.png", 20000);

  // Decide on no closes the question; the map stays.
  game.PressKey(kDecideKey);
  ASSERT_TRUE(game.RunUntil([&] { return question() == nullptr; }, 60));
  EXPECT_EQ(game.Layers()[1].requestedSceneId, 0) << "no title was asked for";
  ASSERT_NE(map(), nullptr);

  // Up picks yes, and decide then leaves for the title.
  game.PressKey(kDecideKey);
  ASSERT_TRUE(game.RunUntil([&] { return question() != nullptr && question()->slideState == SlideInfoBase::kOpen; },
                            60));
  game.PressKey(kUpKey);
  game.Frame();
  EXPECT_EQ(question()->answer, SelectYesNoMenu::kYes);
  game.PressKey(kDecideKey);
  ASSERT_TRUE(game.RunUntil([&] { return game.Layers()[1].currentSceneId == kSceneTitleControl; }, 300));
  recorder.reset();
}

}  // namespace
