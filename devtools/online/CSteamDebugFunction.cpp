// The Steam account test menu: the log-on check, the cursor, the language line, the delete dialog and the stats reset.
#include "devtools/online/CSteamDebugFunction.h"

#include "compat/steam/SteamApi.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/graphics/GraphicsEnvironment.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/SceneRequests.h"

namespace steamdebugfunction {

// Runs a menu that takes keys only once the Steam user has been seen logged on. Until then Update
// swings between the menu state and the log-on check; afterwards UpdateMenu moves the cursor and
// hands the decide key to RunItem. Deleting the save is left to a dialog scene in another layer,
// and the menu waits until that layer is done with it. The language picked here stays in this
// scene, next to the one the graphics environment reports.
constexpr uint32_t kWhite = 0xffffffff;
constexpr int kItemX = 64;
constexpr int kFirstItemY = 32;
constexpr int kLineStep = 16;
constexpr int kCursorX = 56;
constexpr int kCurrentLanguageX = 144;
constexpr int kArrowX = 224;
constexpr int kChosenLanguageX = 256;
// The wait mark sits in the middle of the 1280 x 720 screen.
constexpr int kWaitX = 640;
constexpr int kWaitY = 340;

// The positions are tied to kLanguageItem, kDeleteSaveItem and kResetStatsItem; moving a text
// means changing its constant.
constexpr const char* kItems[CSteamDebugFunction::kItemCount] = {
    "Achievement Locked ALL", "Leaderboards Clear", "Language", "GhostDelete", "Delete Remote SaveData",
    "Reset All Stats"};
constexpr const char* kLanguages[CSteamDebugFunction::kLanguageCount] = {"English(US)", "Japanese", "French",
                                                                         "German",      "Italian",  "Spanish"};

// A missing user interface counts as not logged on.
bool UserLoggedOn() {
  compat::steam::ISteamUser* user = compat::steam::SteamUser();
  return user != nullptr && user->BLoggedOn();
}

}  // namespace steamdebugfunction

const char* CSteamDebugFunction::ItemName(int item) {
  return item >= 0 && item < kItemCount ? steamdebugfunction::kItems[item] : "";
}

const char* CSteamDebugFunction::LanguageName(int language) {
  return language >= 0 && language < kLanguageCount ? steamdebugfunction::kLanguages[language] : "";
}

// When not yet logged on, the first update only moves to the check, the second checks, and the
// third is the first to read keys.
int CSteamDebugFunction::Init(int, const char*) {
  scenes::FadeFromBlack(kFadeFrames);
  state_ = kMenu;
  cursor_ = 0;
  // Wrapped so that the environment's index fits the six names.
  chosenLanguage_ = WrapDebugIndex(CurrentGraphicsEnvironment().LanguageIndex(), kLanguageCount);
  return 0;
}

int CSteamDebugFunction::Update() {
  switch (state_) {
    case kCheckLogOn:
      // Reached only while loggedOn_ is false, so a later log-off is not noticed here.
      loggedOn_ = steamdebugfunction::UserLoggedOn();
      state_ = kMenu;
      break;
    case kMenu:
      UpdateMenu();
      break;
    case kWaitDialog:
      if (!versusscenes::LayerBusyWith(kDialogLayer, kDeleteDialogSceneId)) state_ = kMenu;
      break;
    default:
      state_ = kMenu;
      break;
  }
  return 0;
}

void CSteamDebugFunction::UpdateMenu() {
  if (!loggedOn_) {
    state_ = kCheckLogOn;
    return;
  }
  if (versusscenes::PressedOrRepeated(logical_key::kUp)) {
    cursor_ = WrapDebugIndex(cursor_ - 1, kItemCount);
  } else if (versusscenes::PressedOrRepeated(logical_key::kDown)) {
    cursor_ = WrapDebugIndex(cursor_ + 1, kItemCount);
  } else if (versusscenes::PressedOrRepeated(logical_key::kLeft)) {
    // Left and right count only on the language row; elsewhere the key is used up without effect.
    if (cursor_ == kLanguageItem) chosenLanguage_ = WrapDebugIndex(chosenLanguage_ - 1, kLanguageCount);
  } else if (versusscenes::PressedOrRepeated(logical_key::kRight)) {
    // Moving repeats while a key is held, but the decide key below does not, so holding it cannot
    // run an item again and again.
    if (cursor_ == kLanguageItem) chosenLanguage_ = WrapDebugIndex(chosenLanguage_ + 1, kLanguageCount);
  } else if (versusscenes::Pressed(logical_key::kDecide)) {
    RunItem();
  }
}

void CSteamDebugFunction::RunItem() {
  if (cursor_ == kDeleteSaveItem) {
    scenes::EmptyLayer(kMessageLayer);
    scenes::RequestScene(kDialogLayer, kDeleteDialogSceneId, 0, "");
    // Set together with the request, so the menu takes no further keys while the dialog is up.
    state_ = kWaitDialog;
  } else if (cursor_ == kResetStatsItem) {
    // Every stat and achievement of the user, at once and without a question.
    if (compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats()) stats->ResetAllStats(true);
  }
}

// The language row gets three more texts at y 32 + 16 x 2 = 64: the current language, an arrow and
// the chosen one.
DebugTextLines CSteamDebugFunction::MenuLines() const {
  using namespace steamdebugfunction;
  DebugTextLines lines;
  for (int i = 0; i < kItemCount; ++i) {
    const int y = kFirstItemY + kLineStep * i;
    AddDebugLine(lines, kItemX, y, kWhite, "%s", kItems[i]);
    if (i == kLanguageItem) {
      AddDebugLine(lines, kCurrentLanguageX, y, kWhite, "%s",
                   LanguageName(WrapDebugIndex(CurrentGraphicsEnvironment().LanguageIndex(), kLanguageCount)));
      AddDebugLine(lines, kArrowX, y, kWhite, "->");
      AddDebugLine(lines, kChosenLanguageX, y, kWhite, "%s", LanguageName(chosenLanguage_));
    }
  }
  AddDebugLine(lines, kCursorX, kFirstItemY + kLineStep * cursor_, kWhite, ">");
  return lines;
}

DebugTextLines CSteamDebugFunction::ScreenLines() const {
  DebugTextLines lines;
  // Empty in the other states.
  if (state_ == kWaitDialog) AddDebugLine(lines, steamdebugfunction::kWaitX, steamdebugfunction::kWaitY,
                                          steamdebugfunction::kWhite, "Wait");
  return lines;
}

int CSteamDebugFunction::Draw() {
  // The menu stays visible behind the wait mark. The flags differ because the menu uses the 480 x
  // 270 layout and the mark uses screen pixels.
  DrawDebugLines(MenuLines(), true);
  DrawDebugLines(ScreenLines(), false);
  return 0;
}
