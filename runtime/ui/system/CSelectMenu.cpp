// The yes/no confirmation of the system menu.
#include "runtime/ui/system/CSelectMenu.h"

#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/SystemMenu.h"

namespace {

constexpr int kQuestionText = 160;
constexpr int kYesText = 270;
constexpr int kNoText = 271;
constexpr uint32_t kChosen = 0xFFFFFFFFu;
constexpr uint32_t kNotChosen = 0xFF7F7F7Fu;
constexpr float kRowStep = 48.0f;

}  // namespace

CSelectMenu::CSelectMenu() {
  fullWidth = kWidth;
  fullHeight = kHeight;
  cursor = kNoChoice;
  SetupTexts();
  StartOpening(kDepth);
}

CSelectMenu::~CSelectMenu() = default;

void CSelectMenu::SetupTexts() {
  SetTextSlot(1, GetTextById(kQuestionText), kQuestionSlot, 0, 0.0f, 0);
  SetTextSlot(1, GetTextById(kYesText), kYesSlot, 0, 0.0f, 0);
  SetTextSlot(1, GetTextById(kNoText), kNoSlot, 0, 0.0f, 0);
  SetTextSlot(0, kCursorMark, kMarkSlot, 0, 0.0f, 0);
}

// Advance runs on every call, even while leaving, and keys are read only while the window is
// showing. The leaving branch returns true before any input is handled, so the fade is started
// once and the owner keeps the menu.
bool CSelectMenu::Update() {
  Advance();
  if (leaving != 0) {
    // The title is asked for once the screen is black.
    if (!titleRequested_ && !CPostSeq::FadeRunning()) {
      RequestReturnToTitle();
      titleRequested_ = true;
    }
    return true;
  }
  if (!IsShowing()) return !IsClosed();

  const Keys keys = ReadKeys();
  // Toggling by 1 - cursor relies on kYes being 0 and kNo being 1. If both keys arrive together
  // with nothing chosen, up wins and gives yes.
  if (keys.up || keys.down) {
    // From no choice up gives yes and down gives no; after that they toggle.
    cursor = cursor == kNoChoice ? (keys.up ? kYes : kNo) : 1 - cursor;
    PlaySE(CSoundMgr::kCursor);
  }
  // A move in the same frame already counts here, so down with decide answers no at once. Decide
  // without a choice is ignored.
  if (keys.decide && cursor != kNoChoice) {
    if (cursor == kYes) {
      PlaySE(CSoundMgr::kDecide);
      scenes::FadeToBlack(kFadeFrames);
      leaving = 1;
    } else {
      StartClosing();
    }
  }
  return !IsClosed();
}

void CSelectMenu::Draw() {
  // The frame needs both sizes positive, because DrawWindowRect still draws edges when only one of
  // them is zero.
  if (CSystemUI* ui = Global::GetInstance()->systemUI; ui != nullptr && width > 0.0f && height > 0.0f) {
    ui->DrawWindowRect(0, Left(), Top(), depth, width, height, 0xFFFFFFFFu);
  }
  if (!IsOpen()) return;
  SetupTexts();  // the layout may have been switched since the last frame
  const float textDepth = depth + 1.0f;
  // The rows work out at 69 above the centre for the question, 5 above for yes and 43 below for
  // no.
  const float questionY = kCentreY - kRowStep - 21.0f;
  const float yesY = questionY + kRowStep + 16.0f;
  const float noY = yesY + kRowStep;
  DrawTextSlot(kQuestionSlot, CentredTextX(kQuestionSlot), questionY, textDepth, 1.0f, kChosen);
  DrawTextSlot(kYesSlot, CentredTextX(kYesSlot), yesY, textDepth, 1.0f, cursor == kYes ? kChosen : kNotChosen);
  DrawTextSlot(kNoSlot, CentredTextX(kNoSlot), noY, textDepth, 1.0f, cursor == kNo ? kChosen : kNotChosen);
  const int answer = cursor == kNo ? kNoSlot : kYesSlot;
  // With nothing chosen the mark waits halfway between the answers, 19 below the centre, using the
  // x of yes.
  const float markY = cursor == kNoChoice ? (yesY + noY) / 2.0f : (cursor == kYes ? yesY : noY);
  DrawTextSlot(kMarkSlot, CentredTextX(answer) - kRowStep, markY, textDepth, 1.0f, kChosen);
}
