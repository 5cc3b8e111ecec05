// The options on the running game: the music volume and the decide key changed from the start menu are saved by the pages' autosave and come back after a restart through the title's cloud load.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compat/steam/SteamApi.h"
#include "compat/win32/FileRead.h"
#include "frontend/CKeyConfigMenu.h"
#include "frontend/COptionMenu.h"
#include "frontend/CStartMenu.h"
#include "frontend/CTitle.h"
#include "frontend/OptionSyntMenu.h"
#include "frontend/WarningMessage.h"
#include "compat/input/JoyState.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "steam/FileMenuBase.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr int kDispatcherScene = 99;
constexpr int kDialogLayer = 3;
constexpr int kMessageLayer = WarningMessage::kLayer;
using testkeys::kDownKey;
using testkeys::kLeftKey;
using testkeys::kUpKey;
constexpr int kMaxFrames = 3000;

class OptionsSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-options-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    storage_ = pattern;
  }
  void TearDown() override {
    game_.reset();
    CWin32Input::Instance().ResetKeyLayout();
    compat::SetOverlappedMode(previousReads_);
    std::filesystem::remove_all(storage_);
  }

  // A game on the sample data whose cloud files live in the test's folder.
  void StartGame(bool pixels = false) {
    game_.reset();
    hgtest::HeadlessOptions options;
    options.pixels = pixels;
    options.steam.storageRoot = storage_.string();
    game_ = std::make_unique<hgtest::HeadlessGame>(options);
    ASSERT_TRUE(game_->Start());
  }

  CSeqSkeleton* SceneOf(int layer) const { return game_->State()->seqManager->SceneOf(layer); }
  OptionSyntMenu* Options() const { return dynamic_cast<OptionSyntMenu*>(SceneOf(kDialogLayer)); }

  void Press(int key) { game_->PressKey(key); }

  template <class Condition>
  bool RunUntil(Condition condition, int maxFrames = kMaxFrames) {
    return game_->RunUntil(condition, maxFrames);
  }

  // Runs while the condition holds, answering every open message box with
  // the key that decides at that moment (a loaded save may change it).
  template <class Condition>
  bool AnswerWhile(Condition condition) {
    for (int frame = 0; frame < kMaxFrames && condition(); ++frame) {
      auto* box = dynamic_cast<WarningMessage*>(SceneOf(kMessageLayer));
      const bool press = box != nullptr && box->CurrentState() == WarningMessage::kOpen && box->AllowsDecide();
      const int decideKey = KeyOf(0);
      game_->Input().SetKey(decideKey, press);
      game_->Frame();
      game_->Input().SetKey(decideKey, false);
    }
    return !condition();
  }

  // From the title through its save dispatcher to the start menu choosing.
  void ReachStartMenu() {
    auto title = [&] { return dynamic_cast<CTitle*>(SceneOf(2)); };
    ASSERT_TRUE(RunUntil([&] { return title() != nullptr && title()->CurrentState() == CTitle::kKeyWait; }));
    for (int frame = 0; frame < 200 && !scenes::LayerHolds(kDialogLayer, kDispatcherScene); ++frame) {
      game_->Input().SetKey('C', frame % 20 == 0);
      game_->Frame();
    }
    game_->Input().SetKey('C', false);
    ASSERT_TRUE(scenes::LayerHolds(kDialogLayer, kDispatcherScene));
    ASSERT_TRUE(AnswerWhile([&] { return scenes::LayerHolds(kDialogLayer, kDispatcherScene); }))
        << "layer 4: " << game_->Layers()[kMessageLayer].currentSceneId << " page "
        << game_->Layers()[kMessageLayer].requestInt << "\n" << LogText();
    ASSERT_TRUE(RunUntil([&] { return menu() != nullptr && menu()->state == CStartMenu::kChoosing; }));
  }
  CStartMenu* menu() const { return dynamic_cast<CStartMenu*>(SceneOf(2)); }

  // The options menu's cursor to a row, then decide: the page opens inside it.
  void OpenPage(int row, int decideKey) {
    while (Options()->Cursor() != row) Press(Options()->Cursor() < row ? kDownKey : kUpKey);
    Press(decideKey);
    ASSERT_TRUE(RunUntil([&] { return Options()->CurrentState() == OptionSyntMenu::kPageRunning; }, 30));
    game_->Frames(EmbeddablePage::kOpenFrames);
  }
  // The page's autosave answered until the page has closed and the menu chooses again.
  void SaveAndLeavePage() {
    ASSERT_TRUE(RunUntil([&] { return Options()->IsSaving(); }, 5));
    ASSERT_TRUE(AnswerWhile([&] { return Options()->CurrentState() != OptionSyntMenu::kChoosing; }));
  }

  std::string LogText() const {
    std::string text;
    for (const std::string& line : game_->LogLines()) text += line + "\n";
    return text;
  }

  std::vector<uint8_t> CloudSave() const {
    std::vector<uint8_t> cloud(SaveData::kSize + 16);
    cloud.resize(static_cast<size_t>(compat::steam::SteamRemoteStorage()->FileRead(
        FileMenuBase::kCloudFileName, cloud.data(), static_cast<int32_t>(cloud.size()))));
    return cloud;
  }
  static uint8_t KeyOf(int function) {
    uint8_t key = 0;
    int32_t pad = 0;
    CWin32Input::Instance().GetKeyAssignment(function, &key, &pad);
    return key;
  }

  std::filesystem::path storage_;
  std::unique_ptr<hgtest::HeadlessGame> game_;
  compat::OverlappedMode previousReads_ = compat::GetOverlappedMode();
};

TEST_F(OptionsSaveTest, VolumeAndDecideKeyChangedInTheOptionsComeBackAfterARestart) {
  StartGame();
  ReachStartMenu();
  while (menu()->cursor != CStartMenu::kOptions) Press(kDownKey);
  Press('C');
  ASSERT_TRUE(RunUntil([&] { return Options() != nullptr && Options()->CurrentState() == OptionSyntMenu::kChoosing; },
                       30));
  EXPECT_EQ(Options()->Rows(), OptionSyntMenu::kRowsOutsideHero);

  // The sound page: music from 5 to 3, then cancel saves.
  ASSERT_EQ(game_->State()->Progress().bgmVolume, 5);
  OpenPage(OptionSyntMenu::kSound, 'C');
  Press(kLeftKey);
  Press(kLeftKey);
  Press('X');
  SaveAndLeavePage();
  EXPECT_EQ(game_->State()->Progress().bgmVolume, 3);

  // The key configuration: X held on the decide row; from then on X decides.
  OpenPage(OptionSyntMenu::kKeyConfig, 'C');
  Press(kDownKey);
  Press('X');
  EXPECT_EQ(KeyOf(0), 'X');
  EXPECT_EQ(KeyOf(1), 'C');
  Press(kUpKey);
  Press('X');
  SaveAndLeavePage();

  const std::vector<uint8_t> cloud = CloudSave();
  ASSERT_EQ(cloud.size(), SaveData::kSize);
  const auto& stored = *reinterpret_cast<const SaveData*>(cloud.data());
  EXPECT_EQ(stored.bgmVolume, 3);
  EXPECT_EQ(stored.keyCodes[0], 'X');
  EXPECT_EQ(stored.keyCodes[1], 'C');

  // Cancel is now C: the options close and the start menu chooses again.
  Press('C');
  ASSERT_TRUE(RunUntil([&] { return menu()->state == CStartMenu::kChoosing; }, 30));
  EXPECT_EQ(game_->LogCount("refused"), 0u);

  // A new run: the title starts from the default keys and loads the cloud save.
  game_.reset();
  CWin32Input::Instance().ResetKeyLayout();
  StartGame();
  ReachStartMenu();
  EXPECT_EQ(game_->State()->Progress().bgmVolume, 3);
  EXPECT_EQ(game_->State()->Progress().keyCodes[0], 'X');
  EXPECT_EQ(KeyOf(0), 'X');
  EXPECT_EQ(KeyOf(1), 'C');
  EXPECT_EQ(game_->LogCount("refused"), 0u);
}

// Every row of the key configuration takes a controller button, the Space
// and Enter rows too (their keys stay), also while another window has the
// keyboard focus; flipping the glyphs reloads the system sheet from its folder.
TEST_F(OptionsSaveTest, TheKeyConfigurationGivesControllerButtonsToEveryRowAndReloadsTheSheetFromItsFolder) {
  compat::input::Scripted().AttachController(true);
  StartGame(true);
  ReachStartMenu();
  while (menu()->cursor != CStartMenu::kOptions) Press(kDownKey);
  Press('C');
  ASSERT_TRUE(RunUntil([&] { return Options() != nullptr && Options()->CurrentState() == OptionSyntMenu::kChoosing; },
                       30));
  OpenPage(OptionSyntMenu::kKeyConfig, 'C');
  auto* page = dynamic_cast<CKeyConfigMenu*>(Options()->Page());
  ASSERT_NE(page, nullptr);

  struct Case {
    int function;
    int button;
    bool focus;
  };
  const Case cases[] = {{6, 13, true}, {7, 14, true}, {0, 15, false}, {7, 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "function " << c.function << ", focus " << c.focus);
    while (CKeyConfigMenu::FunctionOfRow(page->Cursor()) != c.function) Press(kDownKey);
    const uint8_t key = KeyOf(c.function);
    game_->Input().SetFocus(c.focus);
    compat::input::JoyState pad;
    pad.buttons[c.button] = 0x80;
    game_->Input().SetControllerRecord(pad);
    game_->Frames(2);
    game_->Input().SetControllerRecord(compat::input::JoyState{});
    game_->Frames(2);
    game_->Input().SetFocus(true);
    EXPECT_EQ(CWin32Input::Instance().PadSlot(c.function), c.button);
    EXPECT_EQ(KeyOf(c.function), key) << "the keyboard key stays";
  }

  // Left flips the glyphs to the controller's: both slots hold the sheet of
  // the common texture folder, never a sheet of no folder.
  Press(kLeftKey);
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  for (int slot : {CKeyConfigMenu::kSheetSlot, CKeyConfigMenu::kLargeSheetSlot}) {
    SCOPED_TRACE(slot);
    EXPECT_STREQ(graphics->ImageFolder(slot), "res/texture/commonTex");
    EXPECT_STREQ(graphics->ImageName(slot), "SystemUI_base_ctrlr.bmp");
  }

  // With the controller's glyphs kept, the look switch reloads both slots
  // from the folders they remember.
  while (page->Cursor() != 0) Press(kUpKey);
  Press('C');
  SaveAndLeavePage();
  Press('X');
  ASSERT_TRUE(RunUntil([&] { return menu() != nullptr && menu()->state == CStartMenu::kChoosing; }, 60));
  while (menu()->cursor != CStartMenu::kChangeLook) Press(kUpKey);
  const bool classic = LookFlag();
  Press('C');
  ASSERT_TRUE(AnswerWhile([&] { return LookFlag() == classic; })) << "the look switches";
  ASSERT_TRUE(RunUntil([&] { return menu() != nullptr && menu()->state == CStartMenu::kChoosing; }));
  EXPECT_STREQ(graphics->ImageFolder(CKeyConfigMenu::kSheetSlot), "res/texture/commonTex");
  for (const std::string& line : game_->LogLines()) {
    if (line.find("SystemUI") != std::string::npos) ADD_FAILURE() << line;
  }
  game_.reset();
  compat::input::Scripted().AttachController(false);
}

}  // namespace
