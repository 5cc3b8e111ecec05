// The start menu.
#include "frontend/CStartMenu.h"

#include "compat/steam/SteamApi.h"
#include "frontend/CTitleControl.h"
#include "frontend/TitleMenuParts.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/RichPresence.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

constexpr int kStartGuideKind = 49;
constexpr float kStartGuideDepth = 5000.0f;
constexpr int kModeSelectScene = 8;
constexpr int kOnlineScene = 26;
constexpr int kLeaderboardScene = 80;
constexpr int kOptionsScene = 90;
constexpr int kLookSwitchScene = 103;
constexpr int kLogOnNoticeScene = 105;
constexpr int kLogOnNoticeInt = 2;
// Scenes of the option pages that may stand on layer 3 while the options run.
constexpr int kOptionScenes[] = {11, 90, 91, 92};

// Per row: its label and its description (the change-look row's depends on the look).
constexpr int kStartLabelText[CStartMenu::kRows] = {4, 5, 12, 6, 8, 10};
constexpr int kStartDescriptionText[CStartMenu::kRows] = {13, 14, 21, 15, 17, 19};
// Takes the place of entry 21 on the change-look row while the classic look is on.
constexpr int kClassicLookDescription = 22;

// Classic rows sit on an even grid: row 5 lands at 148 + 72 * 5 = 508.
constexpr float kStartClassicX = 61.44f;
constexpr float kStartClassicTop = 148.0f;
constexpr float kStartClassicStep = 72.0f;
// Resting heights with uneven gaps, so they are listed rather than computed; DrawStandard adds its
// slide offset to them.
constexpr float kStandardRowY[CStartMenu::kRows] = {106.0f, 146.0f, 228.0f, 292.0f, 332.0f, 498.0f};

// A missing Steam user interface counts as not logged on, so the leaderboards row then leads to
// the notice.
bool SteamLoggedOn() {
  const compat::steam::ISteamUser* user = compat::steam::SteamUser();
  return user != nullptr && user->BLoggedOn();
}

// Friends see that the player is choosing what to play.
void ShowMenuPresence() { SetPresenceRow(kPresenceModeSelect); }

}  // namespace

// The host is borrowed through a plain pointer and is not freed here; Draw looks it up again
// before using it.
CStartMenu::CStartMenu() : titleControl(titlemenu::TakeTitleHost()) {
  for (int row = 0; row < kRows; ++row) SetTextSlot(0, "", kFirstLabelSlot + row, 0, 0.0f, 0);
}

// Defined here because the header only forward-declares OperateExpl, and the unique_ptr needs the
// complete type to delete it.
CStartMenu::~CStartMenu() = default;

int CStartMenu::Init(int requestInt, const char*) {
  state = kOpening;
  awaitingAnswer = 0;
  openCount = 0;
  // Undoes the flag the online row raises, so a menu that is opened again starts out offline.
  Global::GetInstance()->netPlay = 0;
  ShowMenuPresence();
  guide = std::make_unique<OperateExpl>(kStartGuideKind, kStartGuideDepth);
  if (requestInt == 0) scenes::FadeFromBlack(titlemenu::kFadeFrames);
  returning = requestInt;
  return 0;
}

int CStartMenu::Exit() {
  guide.reset();
  return 0;
}

// Runs one state per call. Rows that lead away pass through kClosing, the overlay rows wait in
// their own states and fall back to kChoosing once layer and scene checks say the overlay has
// gone.
int CStartMenu::Update() {
  switch (state) {
    case kOpening:
      // The fade is tested first, so the opening count does not advance until the picture is
      // visible.
      if (!titlemenu::FadeRunning() && titlemenu::StepOpen(openCount)) state = kChoosing;
      break;
    case kChoosing:
      UpdateChoosing();
      break;
    case kClosing:
      if (!titlemenu::StepClose(openCount)) break;
      // Only the online scene is entered through a black fade; the other targets are requested as
      // soon as the closing count has run out.
      if (nextScene == kOnlineScene) {
        scenes::FadeToBlack(titlemenu::kFadeFrames);
        state = kFadingOut;
      } else {
        RequestNextScene();
      }
      break;
    case kAfterLogOnNotice:
      state = kChoosing;
      if (cursor != kLeaderboards) break;
      awaitingAnswer = 0;
      // The log-on is tested a second time after the notice. If it has succeeded meanwhile, the
      // leaderboards open without another key press; otherwise the menu is simply choosing again.
      if (SteamLoggedOn()) {
        scenes::EmptyLayer(titlemenu::kMessageLayer);
        scenes::RequestScene(titlemenu::kOverlayLayer, kLeaderboardScene);
        state = kInLeaderboards;
      }
      break;
    case kAwaitingAnswer:
      UpdateAnswer();
      break;
    case kFadingOut:
      if (!titlemenu::FadeRunning()) RequestNextScene();
      break;
    case kInOptions: {
      bool optionsUp = false;
      // The option pages can replace one another on the overlay layer, so finding one of them
      // there is enough to keep the menu waiting.
      for (int scene : kOptionScenes) optionsUp = optionsUp || scenes::LayerHolds(titlemenu::kOverlayLayer, scene);
      if (!optionsUp) state = kChoosing;
      break;
    }
    case kInLeaderboards:
      if (!scenes::LayerHolds(titlemenu::kOverlayLayer, kLeaderboardScene)) state = kChoosing;
      break;
    default:
      break;
  }
  return 0;
}

void CStartMenu::UpdateChoosing() {
  const titlemenu::Keys keys = titlemenu::ReadKeys();
  // The cursor moves before decide is looked at, so a frame with both acts on the row just
  // reached.
  titlemenu::MoveCursor(cursor, kRows, keys);
  if (keys.decide) DecideRow();
}

// Turns the chosen row into a state change. Rows that will close the menu store nextScene before
// the state can reach kClosing, because RequestNextScene relies on it.
void CStartMenu::DecideRow() {
  Global* global = Global::GetInstance();
  switch (cursor) {
    case kSinglePlay:
      PlaySE(CSoundMgr::kDecide);
      global->netPlay = 0;
      nextScene = kModeSelectScene;
      state = kClosing;
      break;
    case kOnlinePlay:
      // Until online play has its scene this row stays shut, so the title
      // host is never replaced by nothing.
      if (!IsSceneBound(kOnlineScene)) {
        PlaySE(CSoundMgr::kNotAllowed);
        break;
      }
      global->netPlay = 1;
      nextScene = kOnlineScene;
      state = kClosing;
      break;
    case kChangeLook:
      if (!IsSceneBound(kLookSwitchScene)) {
        PlaySE(CSoundMgr::kNotAllowed);
        break;
      }
      PlaySE(CSoundMgr::kDecide);
      // The target is stored before the question is answered; UpdateAnswer then only has to choose
      // between closing and staying.
      awaitingAnswer = 1;
      nextScene = kLookSwitchScene;
      titlemenu::OpenMessagePage(kChangeLookPage);
      state = kAwaitingAnswer;
      break;
    case kLeaderboards:
      if (SteamLoggedOn()) {
        PlaySE(CSoundMgr::kDecide);
        scenes::EmptyLayer(titlemenu::kMessageLayer);
        scenes::RequestScene(titlemenu::kOverlayLayer, kLeaderboardScene);
        state = kInLeaderboards;
      } else {
        scenes::EmptyLayer(titlemenu::kMessageLayer);
        scenes::RequestScene(titlemenu::kOverlayLayer, kLogOnNoticeScene, kLogOnNoticeInt);
        awaitingAnswer = 1;
        state = kAfterLogOnNotice;
      }
      break;
    case kOptions:
      PlaySE(CSoundMgr::kDecide);
      scenes::EmptyLayer(titlemenu::kMessageLayer);
      scenes::RequestScene(titlemenu::kOverlayLayer, kOptionsScene);
      state = kInOptions;
      break;
    case kQuit:
      PlaySE(CSoundMgr::kDecide);
      awaitingAnswer = 1;
      // Quitting uses the same question and closing path as a scene change, with a marker in place
      // of a scene number.
      nextScene = kQuitRequest;
      titlemenu::OpenMessagePage(kQuitPage);
      state = kAwaitingAnswer;
      break;
    default:
      break;
  }
}

// The question pages answer 0 for their first choice; anything else keeps the
// menu choosing.
void CStartMenu::UpdateAnswer() {
  // The answer is read only after the message page has left its layer.
  if (scenes::LayerHolds(titlemenu::kMessageLayer, titlemenu::kMessageScene)) return;
  state = kChoosing;
  // The change-look row also needs awaitingAnswer, while the quit row is enough by itself.
  // Clearing the flag below keeps one answer from being used twice.
  const bool asked = (cursor == kChangeLook && awaitingAnswer != 0) || cursor == kQuit;
  if (!asked) return;
  awaitingAnswer = 0;
  if (g_messageAnswer == 0) state = kClosing;
}

// Called once the closing animation, and for online play the fade, is over. The overlays go first
// so that no page outlives the menu under it.
void CStartMenu::RequestNextScene() {
  scenes::EmptyLayer(titlemenu::kOverlayLayer);
  scenes::EmptyLayer(titlemenu::kMessageLayer);
  switch (nextScene) {
    case kModeSelectScene:
      // The mode select stays under the same title host, so only the sub-scene layer is requested.
      scenes::RequestScene(titlemenu::kSubSceneLayer, kModeSelectScene, 1);
      break;
    case kOnlineScene:
    case kLookSwitchScene:
      // These scenes go on the root layer, where the title host lives, so the sub-scene that
      // borrows the host is emptied first.
      scenes::EmptyLayer(titlemenu::kSubSceneLayer);
      scenes::RequestScene(titlemenu::kRootLayer, nextScene);
      break;
    case kQuitRequest:
      Global::GetInstance()->exitRequest = 1;
      break;
    default:
      break;
  }
}

void CStartMenu::SetMenuTexts() {
  for (int row = 0; row < kRows; ++row) {
    SetTextSlot(0, GetTextById(kStartLabelText[row]), kFirstLabelSlot + row, 0, 0.0f, 0);
  }
  // An out-of-range cursor falls back to row 0, which keeps the table lookup below in bounds.
  const int row = cursor >= 0 && cursor < kRows ? cursor : 0;
  const int description = row == kChangeLook && LookFlag() ? kClassicLookDescription : kStartDescriptionText[row];
  titlemenu::SetDescription(kDescriptionSlot, GetTextById(description));
}

int CStartMenu::Draw() {
  SetMenuTexts();
  // The root layer's host can change between frames, so the stored pointer is refreshed and may be
  // null; the menu body is then skipped but the button guide still shows.
  titleControl = titlemenu::CurrentTitleHost();
  if (titleControl != nullptr) {
    if (LookFlag()) {
      DrawClassic();
    } else {
      DrawStandard();
    }
  }
  if (guide) guide->Activate();
  return 0;
}

void CStartMenu::DrawClassic() {
  const float t = static_cast<float>(openCount) / titlemenu::kOpenFrames;
  for (int row = 0; row < kRows; ++row) {
    const int slot = kFirstLabelSlot + row;
    const float y = kStartClassicTop + kStartClassicStep * static_cast<float>(row);
    // In the classic look the call returns the whole frame's width, caps included, which the label
    // drawing takes along with the frame's left edge.
    const float width = titleControl->DrawMenuFrame(kStartClassicX, y, 0.0f, t,
                                                    static_cast<float>(GetTextSlotWidth(slot)), row == cursor);
    // Labels wait until the frames have their full height, since a partly open row is too low for
    // its text.
    if (openCount > titlemenu::kOpenFrames - 1)
      titlemenu::DrawClassicLabel(slot, kStartClassicX, width, y, titlemenu::kWhite);
  }
  Vec3 corner;
  titleControl->DrawInfoBox(&corner, t);
  titlemenu::DrawClassicDescription(kDescriptionSlot, corner.x, corner.y, openCount);
}

void CStartMenu::DrawStandard() {
  // Outside opening and closing the offset below is 0, so without this return the menu, already
  // slid away, would reappear at its resting place during the fade.
  if (state == kFadingOut) return;
  const float t = static_cast<float>(openCount) / titlemenu::kOpenFrames;
  float offset = 0.0f;
  if (state == kOpening) {
    // Back from the mode select it comes down from above, else up from below.
    offset = returning != 0 ? -(1.0f - t) * 720.0f : 720.0f - 720.0f * t;
  } else if (state == kClosing) {
    // Closing slides up: as t falls from 1 to 0 the offset goes from 0 to -720, and at t = 0.25 it
    // is -540.
    offset = -(1.0f - t) * 720.0f;
  }
  // The frame gets a fixed t of 1, which turns off its own fly-in; the whole menu moves by the
  // offset instead.
  titleControl->DrawMenuFrameDefault(34.0f, offset + 42.0f, 0.0f, 1.0f, false);
  for (int row = 0; row < kRows; ++row) {
    titlemenu::DrawStandardLabel(kFirstLabelSlot + row, kStandardRowY[row] + offset, row == cursor, true);
  }
  titlemenu::DrawStandardDescription(kDescriptionSlot, t);
}
