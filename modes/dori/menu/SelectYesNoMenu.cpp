// The yes/no question's opening, answer keys, fade and drawing.
#include "modes/dori/menu/SelectYesNoMenu.h"

#include <algorithm>

#include "modes/dori/DoriText.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

using dori::kCursorGlyph;
constexpr uint32_t kWindowColour = 0xFFFFFFFFu;
constexpr int32_t kMargin = 64;
constexpr float kInnerMargin = 16.0f;
constexpr float kAnswerGap = 32.0f;
constexpr float kCursorLead = 48.0f;
// Without an answer the glyph stands between the two.
constexpr float kCursorUndecided = 24.0f;

}  // namespace

SelectYesNoMenu::~SelectYesNoMenu() = default;

void SelectYesNoMenu::Open() {
  BeginOpening();
  answer = OpeningAnswer();
  confirmed = false;
  // Cleared together with confirmed, so a question opened again can run Execute again.
  executed_ = false;
}

bool SelectYesNoMenu::Update() {
  if (confirmed) {
    // Execute changes the scenes; the question then only waits to go with them.
    if (!executed_ && !CPostSeq::FadeRunning()) {
      // Set before the call, so Execute cannot run a second time, whatever it does to the scenes.
      executed_ = true;
      Execute();
    }
    return true;
  }
  switch (slideState) {
    case kOpening:
      // With a frame count of 8 the wait ends on the ninth update, and the keys are read from the
      // tenth.
      if (StepWait()) slideState = kOpen;
      return true;
    case kClosing:
      // The only path that returns false, so a confirmed question never reports itself closed.
      return !StepWait();
    case kOpen:
      ReadAnswerKeys();
      return true;
    default:
      return true;
  }
}

void SelectYesNoMenu::ReadAnswerKeys() {
  const MenuKeys keys = ReadMenuKeys();
  // Up and down each swap the answer; from none, up picks yes and down no.
  if (keys.up || keys.down) {
    // With both keys down in one frame, up wins from no answer; otherwise the answer is swapped
    // just once.
    if (answer == kNoAnswer) {
      answer = keys.up ? kYes : kNo;
    } else {
      answer = answer == kYes ? kNo : kYes;
    }
    PlaySE(CSoundMgr::kCursor);
  }
  // Uses the answer as just moved in this frame. Without an answer, decide does nothing, and a
  // cancel pressed in the same frame is passed over too.
  if (keys.decide) {
    if (answer == kYes) {
      Confirm();
    } else if (answer == kNo) {
      BeginClosing();
      PlaySE(CSoundMgr::kDecide);
    }
  } else if (keys.cancel) {
    PlaySE(CSoundMgr::kCancel);
    BeginClosing();
  }
}

// The slide state stays open, so the question is still drawn during the fade while Update no
// longer reads keys.
void SelectYesNoMenu::Confirm() {
  scenes::FadeToBlack(kFadeFrames);
  confirmed = true;
  PlaySE(CSoundMgr::kDecide);
}

void SelectYesNoMenu::SetTexts() {
  SetTextSlot(0, GetTextById(QuestionText()), kQuestionSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kYesText), kYesSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kNoText), kNoSlot, 0, 0.0f, 0);
}

void SelectYesNoMenu::MeasureTexts() {
  // Only the question's width counts, so the answers are expected to be narrower. Three texts 24
  // high give a height of 72 + 64 = 136.
  width = GetTextSlotWidth(kQuestionSlot) + kMargin;
  height = GetTextSlotHeight(kQuestionSlot) + GetTextSlotHeight(kYesSlot) + GetTextSlotHeight(kNoSlot) + kMargin;
}

int32_t SelectYesNoMenu::DrawnQuestionWidth() const {
  // Once the closing wait has ended, pendingWait is 0 and DrawnWidth gives 0, so the last remnant
  // of the window disappears. During it, a width of 600 at frame 4 of 8 is drawn as 600 - 240 =
  // 360, and at frame 8 as 120.
  if (slideState != kClosing || pendingWait == 0) return DrawnWidth();
  // A window narrower than the shrink simply vanishes.
  return std::max(0, width - kClosingShrinkWidth * frameCounter / std::max(1, frameCount));
}

int32_t SelectYesNoMenu::DrawnQuestionHeight() const {
  if (slideState != kClosing || pendingWait == 0) return DrawnHeight();
  // The same rule for the height: at frame 4 of 8 it has lost 80.
  return std::max(0, height - kClosingShrinkHeight * frameCounter / std::max(1, frameCount));
}

void SelectYesNoMenu::Draw() {
  // The order is needed: the sizes come from the texts in the slots, and the window from the
  // sizes. The slots are written again on each draw.
  SetTexts();
  MeasureTexts();
  const int32_t drawnWidth = DrawnQuestionWidth();
  const int32_t drawnHeight = DrawnQuestionHeight();
  const float left = kCentreX - static_cast<float>(drawnWidth) / 2.0f;
  const float top = kCentreY - static_cast<float>(drawnHeight) / 2.0f;
  Global* global = Global::Existing();
  CSystemUI* ui = global != nullptr ? global->systemUI : nullptr;
  if (ui != nullptr && (drawnWidth != 0 || drawnHeight != 0)) {
    ui->DrawWindow(CSystemUI::kSwitchable, kWindowFirstPart, left, top, kDepth, static_cast<float>(drawnWidth),
                   static_cast<float>(drawnHeight), kWindowColour);
  }
  if (slideState != kOpen) return;
  SetTextSlot(0, kCursorGlyph, kCursorSlot, 0, 0.0f, 0);
  const float textDepth = kDepth + 1.0f;
  const float questionWidth = static_cast<float>(GetTextSlotWidth(kQuestionSlot));
  DrawTextSlot(kQuestionSlot, kCentreX - questionWidth / 2.0f, top + kInnerMargin, textDepth, 1.0f,
               PanelRowColour(true));
  // Both answers start at the same x, set by centring the wider one.
  const int widest = std::max(GetTextSlotWidth(kYesSlot), GetTextSlotWidth(kNoSlot));
  const float answerX = kCentreX - static_cast<float>(widest) / 2.0f;
  const float yesY = top + kInnerMargin + static_cast<float>(GetTextSlotHeight(kQuestionSlot)) + kAnswerGap;
  DrawTextSlot(kYesSlot, answerX, yesY, textDepth, 1.0f, PanelRowColour(answer == kYes));
  DrawTextSlot(kNoSlot, answerX, yesY + kRowStep, textDepth, 1.0f, PanelRowColour(answer == kNo));
  // The answer doubles as a row index: yes (0) puts the glyph at yesY, no (1) 48 lower, and no
  // answer 24 lower, halfway.
  const float cursorY = answer == kNoAnswer ? yesY + kCursorUndecided : yesY + kRowStep * static_cast<float>(answer);
  DrawTextSlot(kCursorSlot, answerX - kCursorLead, cursorY, textDepth, 1.0f, PanelRowColour(true));
}
