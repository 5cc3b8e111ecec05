// The developer sandbox: a menu of the music player test, the prepared save blocks and the text test page.
#include "devtools/sandbox/CTamvelSandbox.h"

#include <cstdio>
#include <iterator>

#include "devtools/DevToolKeys.h"
#include "devtools/sandbox/AllOpenSave.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/util/Geometry.h"

namespace ctamvelsandbox {

using devtoolkeys::kDecide;
using devtoolkeys::kCancel;

// Runs the whole sandbox from Draw, as a state machine on state_ that takes one step a frame. The
// menu's decide key sets the state of the chosen row; a state that does the work once then hands
// over to one that waits for the cancel key or for the save dialog to end. A closing state follows
// and leads back to the menu. The save rows share one path and differ only in the variant taken
// from state_.
constexpr const char* kMenuTexts[CTamvelSandbox::kMenuItems] = {
    "Music Player",
    "All Open Save Data",
    "TestCode",
    "Dori Kolvo Open Save Data",
    "Dori Tarn Open Save Data",
    "Dori Achievements Close Save Data",
};
// Indexed by the same cursor as kMenuTexts, so both arrays must keep one order: row 3 shows the
// Kolvo text and enters kKolvoOpen.
constexpr int32_t kMenuStates[CTamvelSandbox::kMenuItems] = {
    CTamvelSandbox::kMusicOn,   CTamvelSandbox::kAllOpen,  CTamvelSandbox::kTextSetUp,
    CTamvelSandbox::kKolvoOpen, CTamvelSandbox::kTarnOpen, CTamvelSandbox::kAchievementsClosed,
};

// The text test's lines (Shift-JIS): a full-width space, small letters, a
// boss's name, its description and a row of key guide words.
constexpr const char* kTestTexts[] = {
    "\x81\x40",
    "opqrstuvwxyz",
    "\x96\xB3\x8C\xC0\x95\x90\x8A\xED\x96\x82\x89\xA4\x81\x46\x8E\x82\x8E\x71\x89\x8E",
    "\x95\x90\x8A\xED\x82\xF0\x82\xA0\x82\xC2\x82\xDF\x82\xE9\x82\xB1\x82\xC6\x82\xAA\x8D\x44\x82\xAB\x82\xC5"
    "\x90\x94\x81\x58\x82\xCC\x95\x90\x8A\xED\x82\xF0\x8E\x67\x82\xA2\x82\xB1\x82\xC8\x82\xB7\x8B\xAD\x93\x47",
    "\x88\xDA\x93\xAE\x81\x40\x91\x4F\x82\xD6\x81\x40\x8E\x9F\x82\xD6\x81\x40\x82\xB9\x82\xC2\x82\xDF\x82\xA2"
    "\x82\xF0\x8F\xC1\x82\xB7\x81\x40\x82\xE0\x82\xC7\x82\xE9",
};
struct SlotPlace {
  int slot;
  float x;
  float y;
};
// The slots here must be ones that SetupTestCode fills: 1 to 5 from kTestTexts, then the
// counter's.
constexpr SlotPlace kTestPlaces[] = {
    {1, 100.0f, 0.0f}, {2, 100.0f, 20.0f}, {3, 16.0f, 40.0f}, {4, 16.0f, 60.0f}, {5, 16.0f, 80.0f},
    {CTamvelSandbox::kCounterSlot, 100.0f, 82.0f},
};
constexpr float kTextDepth = 10000.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kWindowStyle = 4;
constexpr int kWindowCells = 5;
constexpr float kWindowX = 100.0f;
constexpr float kWindowY = 128.0f;

// States other than the three named give kAllOpen, which takes nothing back.
allopensave::Variant VariantOf(int32_t state) {
  switch (state) {
    case CTamvelSandbox::kKolvoOpen: return allopensave::Variant::kKolvoOpen;
    case CTamvelSandbox::kTarnOpen: return allopensave::Variant::kTarnOpen;
    case CTamvelSandbox::kAchievementsClosed: return allopensave::Variant::kAchievementsClosed;
    default: return allopensave::Variant::kAllOpen;
  }
}

// Layer 3 runs the save dialog or has it requested.
bool DialogBusy() {
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return false;
  const CSeqManager& layer = layers->Layer(CTamvelSandbox::kDialogLayer);
  // The requested id counts too, because a dialog just asked for may not be the current scene yet,
  // and the wait would otherwise end before it opened.
  return layer.currentSceneId == CTamvelSandbox::kSaveDialogScene ||
         layer.requestedSceneId == CTamvelSandbox::kSaveDialogScene;
}

}  // namespace ctamvelsandbox

// The scene can be destroyed while the player is still on, without passing through kMusicOff; this
// turns the overlay off in that case.
CTamvelSandbox::~CTamvelSandbox() {
  if (musicOn_) MusicPlayerTestOff();
}

int CTamvelSandbox::Init(int, const char*) {
  scenes::FadeFromBlack(kFadeFrames);
  return 0;
}

int CTamvelSandbox::Draw() {
  using namespace ctamvelsandbox;
  screen_.BeginFrame();
  switch (state_) {
    case kMenu:
      DrawMenu();
      break;
    case kMusicOn:
      MusicPlayerTestOn();
      state_ = kMusicRunning;
      break;
    case kMusicRunning:
      // Only the music player reads keys while it holds the input.
      if (devtoolkeys::Pressed(kCancel)) state_ = kMusicOff;
      break;
    case kMusicOff:
      MusicPlayerTestOff();
      state_ = kMenu;
      break;
    case kAllOpen:
    case kKolvoOpen:
    case kTarnOpen:
    case kAchievementsClosed:
      // Must run before state_ changes, since the variant is read from state_ inside the call.
      WriteAllOpenSaveData();
      state_ = kWaitDialog;
      break;
    case kWaitDialog:
      // When there was no Global, nothing was written or requested, so this wait does not hang on
      // a dialog that never comes.
      if (!DialogBusy()) state_ = kDialogDone;
      break;
    case kTextSetUp:
      SetupTestCode();
      state_ = kTextShown;
      break;
    case kTextShown:
      DrawTestCode();
      if (devtoolkeys::Pressed(kCancel)) state_ = kTextDone;
      break;
    default:  // kDialogDone, kTextDone
      // This frame draws no menu; the rows appear again on the next one.
      state_ = kMenu;
      break;
  }
  return 0;
}

void CTamvelSandbox::DrawMenu() {
  using namespace ctamvelsandbox;
  for (int i = 0; i < kMenuItems; ++i) screen_.Text(64, 48 + 16 * i, kMenuTexts[i]);
  // The mark is drawn before the cursor steps, so a move shows one frame later, while the decide
  // below already uses the new row.
  screen_.Text(56, 48 + 16 * cursor_, ">");
  cursor_ = SandboxScreen::StepCursor(cursor_, kMenuItems);
  if (devtoolkeys::Pressed(kDecide)) state_ = kMenuStates[cursor_];
}

void CTamvelSandbox::MusicPlayerTestOn() {
  // The overlay's design shows itself, takes the keys and marks the player active.
  if (Global* global = Global::Existing()) global->SetMusicPlayerDraw(true);
  musicOn_ = true;
}

void CTamvelSandbox::MusicPlayerTestOff() {
  if (Global* global = Global::Existing()) global->SetMusicPlayerDraw(false);
  // Cleared even without a Global, so the destructor does not switch the player off a second time.
  musicOn_ = false;
}

void CTamvelSandbox::WriteAllOpenSaveData() {
  using namespace ctamvelsandbox;
  Global* global = Global::Existing();
  if (global == nullptr) return;
  allopensave::WriteAllOpenSaveData(global->Progress(), global->galleryList, VariantOf(state_));
  scenes::RequestScene(kMessageLayer, kSceneEmpty, 0, "");
  scenes::RequestScene(kDialogLayer, kSaveDialogScene, 0, "");
}

void CTamvelSandbox::SetupTestCode() {
  using namespace ctamvelsandbox;
  Global* global = Global::Existing();
  // The state still goes on to kTextShown after this return; DrawTestCode makes the same test, so
  // the page stays blank until cancel.
  if (global == nullptr || global->fontDevice == nullptr) return;
  CFontDevice& font = *global->fontDevice;
  font.Reset();
  // Text i goes into slot i + 1, which gives the slots 1 to 5 that kTestPlaces draws.
  for (int i = 0; i < static_cast<int>(std::size(kTestTexts)); ++i) SetTextSlotF(kTestTexts[i], 0, i + 1, 0.0f, 0);
  font.SetNumberText(kNumberSlot, "1234567890", 0);
  char counter[32];
  // Gives "050 / 050", nine characters, well within the buffer.
  std::snprintf(counter, sizeof counter, "%03d / %03d", 50, 50);
  font.SetNumberText(kCounterSlot, counter, 0);
}

void CTamvelSandbox::DrawTestCode() {
  using namespace ctamvelsandbox;
  Global* global = Global::Existing();
  if (global == nullptr || global->fontDevice == nullptr) return;
  CFontDevice& font = *global->fontDevice;
  for (const SlotPlace& place : kTestPlaces) font.DrawText(place.slot, place.x, place.y, kTextDepth, 1.0f, kWhite);
  Vec3 origin{kWindowX, kWindowY, kTextDepth};
  // Without the system UI no window is drawn and the fading text starts at (100, 128) itself;
  // otherwise it starts at the position DrawWindowCells returns.
  if (global->systemUI != nullptr) {
    origin = global->systemUI->DrawWindowCells(kWindowStyle, kWhite, origin, kWindowCells, kWindowCells);
  }
  // Drawn again in the window, its type-out count growing.
  font.DrawTextFade(kCounterSlot, origin.x, origin.y, kTextDepth, 1.0f, kWhite);
}
