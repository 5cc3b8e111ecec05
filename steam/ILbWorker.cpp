// ILbWorker: the phase machine, the board keys and the page frame (headers, title, tabs, hard label, loading) every leaderboard view shares.
#include "steam/ILbWorker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compat/Clock.h"
#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "platform/input/CWin32Input.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/util/SplitTime.h"
#include "steam/CLeaderboards.h"

namespace {

// Runs the life of a leaderboard page and draws the frame around it, leaving the board, its rows
// and the download to derived views. Update moves phase_ from loading through browsing and closing
// to finished, calling one hook per frame, and Draw paints the frame followed by the hook of the
// same phase. The board keys lead to SetBoard or SwitchView, which pick another board or give the
// screen a successor. Texts in slots are set and drawn on the spot, while window-font texts
// collect in windowTexts_ until DrawWindowTexts runs after Draw.
constexpr uint32_t kHeaderColour = 0xFF0000FFu;
constexpr uint32_t kHardLabelColour = 0xFFFFFF00u;
constexpr float kFrameDepth = 9000.0f;
constexpr float kRowDepth = 10000.0f;
constexpr float kLoadingDepth = 20000.0f;
constexpr float kScreenCentreX = 640.0f;

// Text slots of the frame.
constexpr int kHeader1Slot = 0;
constexpr int kWorkerTitleSlot = 1;
// Shares slot 1 with the board title. Draw calls DrawHeaders first, so this header is drawn before
// DrawBoardTitle refills the slot.
constexpr int kHeader2Slot = 1;
constexpr int kTabSlot = 2;
constexpr int kRankSlot = 8;
constexpr int kNameSlot = 9;
constexpr int kValueSlot = 10;
constexpr int kHardSlot = 16;
constexpr int kLoadingSlot = 18;
constexpr int kDotsSlot = 19;

// Texts of the frame.
constexpr int kHeader1Text = 4;
constexpr int kHeader2Text = 5;
constexpr int kTabTexts[3] = {132, 133, 134};
constexpr float kTabX[3] = {320.0f, 640.0f, 960.0f};
constexpr float kTabY = 160.0f;
constexpr int kNormalText = 272;
constexpr int kHardText = 273;
constexpr int kTimeTitleText = 231;
constexpr int kRankedVictoryText = 338;
constexpr int kWeeklyTitleText = 284;
constexpr int kWeeklyValueText = 278;
constexpr int kLoadingText = 295;

// Columns and rows.
constexpr float kWorkerColumnTitleY = 208.0f;
constexpr float kWorkerTitleY = 112.0f;
constexpr float kMiddleY = 360.0f;

// The board title's arrows: 64 x 32 from the common sheet (texture 4).
constexpr int32_t kArrowTexture = 4;
constexpr int kSpriteLayer = 4;
constexpr float kArrowWidth = 64.0f;
constexpr float kArrowHeight = 32.0f;
constexpr float kArrowSheetY = 272.0f;

constexpr uint32_t kDotStepMs = 1000;
constexpr int kDotSteps = 4;

// UTF-8 into the fixed wide buffer persona names are drawn from; a broken
// sequence becomes '?'. No allocation, as the names are asked for every frame.
size_t WideFromUtf8(const char* utf8, char16_t* out, size_t capacity) {
  size_t n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  // Leaves space for a surrogate pair: with 256 units the last pass starts at n = 253 at the
  // latest and ends at 255 or less. The result has no terminator, so callers depend on the
  // returned length.
  while (*p != 0 && n + 2 < capacity) {
    uint32_t code = *p;
    int follow = 0;
    if (code >= 0xF0 && code < 0xF8) {
      code &= 0x07;
      follow = 3;
    } else if (code >= 0xE0) {
      code &= 0x0F;
      follow = 2;
    } else if (code >= 0xC0) {
      code &= 0x1F;
      follow = 1;
    } else if (code >= 0x80) {
      follow = -1;
    }
    ++p;
    for (int i = 0; i < follow; ++i, ++p) {
      // The offending byte is not consumed: the outer loop reads it again as a new lead byte. The
      // terminating zero fails this test too, so a name cut in mid-sequence cannot carry p past
      // its end.
      if ((*p & 0xC0) != 0x80) {
        follow = -1;
        break;
      }
      // Each continuation byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
      code = code << 6 | (*p & 0x3F);
    }
    if (follow < 0 || code > 0x10FFFF) {
      out[n++] = u'?';
    } else if (code >= 0x10000) {
      // Splits a code above the 16-bit range into two halves of ten bits: U+1F600 leaves 0xF600,
      // which becomes D83D and DE00.
      code -= 0x10000;
      out[n++] = static_cast<char16_t>(0xD800 + (code >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out[n++] = static_cast<char16_t>(code);
    }
  }
  return n;
}

}  // namespace

bool ILbWorker::KeyPressed(int key) { return CWin32Input::Instance().GetButton(key, false, false) == kKeyPressed; }

bool ILbWorker::KeyRepeated(int key) { return CWin32Input::Instance().GetButton(key, true, true) == kKeyPressed; }

// Closes the selectors into a ring: -1 wraps to the ranked victories and 74 to stage 0. The tests
// depend on their order, as the map test has no upper limit of its own and the last line takes
// what is left, where selector and board id are equal.
ILbWorker::BoardChoice ILbWorker::ChooseBoard(int32_t selector) {
  if (selector < 0 || selector == kSelectorRanked) return {kSelectorRanked, kRankedVictory, false, true};
  if (selector > kSelectorRanked) return {0, 0, true, false};
  if (selector == kSelectorCourseA) return {selector, kCourseA, true, false};
  if (selector == kSelectorCourseB) return {selector, kCourseB, true, false};
  // Selectors 63 to 72 map to boards 150 to 159; 65 gives 65 - 63 + 150 = 152.
  if (selector >= kSelectorFirstMap) return {selector, selector - kSelectorFirstMap + kFirstMap, false, true};
  return {selector, selector, true, false};
}

ILbWorker::ILbWorker(CLeaderboards* screen, OperateExpl* guide) : screen_(screen), guide_(guide) {}

ILbWorker::~ILbWorker() {
  // The picture is loaded by Start, not by the constructor, so a worker that was never started has
  // nothing to release.
  if (loading_.IsLoaded()) loading_.Release();
}

void ILbWorker::Start() { loading_.Load(); }

// Runs one phase per call, so a phase entered here does its first work on the next frame. A
// finished worker keeps returning true, and so does one whose phase_ still has its initial value.
bool ILbWorker::Update() {
  switch (phase_) {
    case kLoading:
      if (UpdateLoading()) phase_ = kBrowsing;
      break;
    case kBrowsing:
      // UpdateBrowse may have put phase_ back to loading through SetBoard. Its false result leaves
      // that value alone; only leaving the screen overwrites it.
      if (UpdateBrowse()) phase_ = kClosing;
      return false;
    case kClosing:
      if (UpdateClosing()) {
        phase_ = kFinished;
        return true;
      }
      break;
    default:
      break;
  }
  return phase_ == kFinished;
}

void ILbWorker::Draw() {
  windowTextCount_ = 0;  // what the last frame queued and nobody drew
  DrawHeaders();
  DrawBoardTitle();
  DrawViewTabs();
  DrawHardLabel();
  switch (phase_) {
    case kLoading: DrawLoading(); break;
    case kBrowsing: DrawBrowse(); break;
    case kClosing: DrawClosing(); break;
    default: break;
  }
}

// At most one key acts per frame, in the order cancel, hard, view, previous, next. Callers must
// stop when handled is set, because the board or its download may have been replaced during the
// call.
bool ILbWorker::HandleBoardKeys(bool& handled) {
  handled = false;
  if (KeyPressed(kKeyCancel)) {
    PlaySE(2);
    handled = true;
    return true;
  }
  // The guide shows loading before the new board is asked for, so a board
  // that cannot be asked for (logged off) keeps the empty page's guide.
  if (IsHardAvailable() && KeyPressed(kKeyHard)) {
    PlaySE(1);
    SetGuideKind(kGuideLoading);
    SetBoard(selector_, (hard_ + 1) % 2);
    handled = true;
    return false;
  }
  if (KeyPressed(kKeyView)) {
    PlaySE(1);
    SetGuideKind(kGuideLoading);
    SwitchView();
    handled = true;
    return false;
  }
  int32_t step = 0;
  if (KeyPressed(kKeyPrevBoard)) {
    step = -1;
  } else if (KeyPressed(kKeyNextBoard)) {
    step = 1;
  }
  if (step == 0) return false;
  PlaySE(1);
  int32_t selector = selector_ + step;
  // Steps once more in the same direction, so 40 goes to 42 and 42 goes back to 40. The selector
  // may still lie outside the ring here, such as -1 coming from 0; SetBoard has to deal with that.
  if (selector == kSkippedSelector) selector += step;
  SetGuideKind(kGuideLoading);
  SetBoard(selector, hard_);
  handled = true;
  return false;
}

void ILbWorker::HandOver(std::unique_ptr<ILbWorker> next) {
  // Without a screen nobody takes ownership, and next is destroyed on return.
  if (screen_ != nullptr) screen_->SetPendingWorker(std::move(next));
}

void ILbWorker::SetGuideKind(int kind) {
  if (guide_ != nullptr) guide_->SetKind(kind, guide_->Mode());
}

// Relies on each hard guide being numbered directly after its normal one, as 27 and 28 are. Pass
// the normal kind.
void ILbWorker::SetGuideKindHard(int kind) { SetGuideKind(IsHardAvailable() ? kind + 1 : kind); }

void ILbWorker::ResetLoadingDots() {
  dotCount_ = 0;
  dotTime_ = compat::timeGetTime();
}

bool ILbWorker::WaitForDownload(bool busy) {
  // Tested before the cancel key, so a press on the frame the download ends does not discard a
  // finished result. The aborted flag lets a page tell a cancelled download from a board without
  // entries.
  if (!busy) return true;
  if (KeyPressed(kKeyCancel)) {
    empty_ = 1;
    aborted_ = 1;
    return true;
  }
  loading_.Update();
  return false;
}

int32_t ILbWorker::ValueTitleText() const {
  if (boardId_ == kRankedVictory) return kRankedVictoryText;
  if (boardId_ == kWeekly) return kWeeklyValueText;
  return kTimeTitleText;
}

void ILbWorker::DrawSlotText(int slot, const char* text, float x, float y, float scale) {
  SetTextSlot(0, text, slot, 0, 0.0f, 0);
  DrawTextSlot(slot, x, y, kRowDepth, scale, colour::kWhite);
}

// Converts and stores the text right away, so the caller may reuse its buffer after the call. A
// null text, or one beyond the 32 queued entries, is dropped silently; a page of ten rows with
// three columns needs 30.
void ILbWorker::DrawWindowText(const char* utf8, float x, float y, float scale) {
  if (utf8 == nullptr || windowTextCount_ >= kWindowTexts) return;
  WindowText& queued = windowTexts_[windowTextCount_++];
  queued.x = x;
  queued.y = y;
  queued.scale = scale;
  queued.length = static_cast<uint16_t>(WideFromUtf8(utf8, queued.text, WindowText::kChars));
}

void ILbWorker::DrawWindowTexts() {
  CWin32Font* font = CWin32Font::Instance();
  // Without a font nothing is drawn, but the queue is still emptied below, so old texts do not
  // pile up.
  for (int32_t i = 0; font != nullptr && i < windowTextCount_; ++i) {
    const WindowText& queued = windowTexts_[i];
    font->BeginScaledText(queued.scale);
    font->DrawTextAt(std::u16string_view(queued.text, queued.length), static_cast<int>(queued.x),
                     static_cast<int>(queued.y), colour::kWhite);
    font->EndScaledText();
  }
  windowTextCount_ = 0;
}

void ILbWorker::DrawCentred(int slot, const char* text, float centreX, float y, float scale) {
  SetTextSlot(0, text, slot, 0, 0.0f, 0);
  // The slot must be filled before its width is asked for. That width is unscaled, hence the
  // factor: 200 at scale 0.75 around 640 starts at 640 - 75 = 565.
  DrawTextSlot(slot, centreX - static_cast<float>(GetTextSlotWidth(slot)) * scale / 2.0f, y, kFrameDepth, scale,
               colour::kWhite);
}

bool ILbWorker::HardBoardsOpen() {
  Global* global = Global::Existing();
  return global != nullptr && global->Progress().doriTarnOpen != 0;
}

void ILbWorker::DrawArrow(float x, float y, bool right) {
  compat::d3d9::SurfaceDesc desc;
  // The description itself is not used; the call only tells whether the texture is there.
  if (!GetTextureDesc(kArrowTexture, &desc)) return;
  DrawSprite(kSpriteLayer, kArrowTexture, x, y, kFrameDepth, 0.0f, 0.0f, kArrowWidth, kArrowHeight,
             right ? kArrowWidth : 0.0f, kArrowSheetY, kArrowWidth, kArrowHeight, colour::kWhite,
             DrawPacket::kScreenSpriteCopy);
}

void ILbWorker::DrawCursorMark(int slot, float x, float y) { DrawSlotText(slot, kCursorMark, x, y); }

void ILbWorker::DrawPlaceholderRow(float y, const char* valuePlaceholder) {
  DrawSlotText(kRankSlot, kRankPlaceholder, kRankColumnX, y);
  DrawSlotText(kNameSlot, kNamePlaceholder, kNameColumnX, y);
  DrawSlotText(kValueSlot, valuePlaceholder, kValueColumnX, y);
}

void ILbWorker::DrawLoadingDots() {
  const uint32_t now = compat::timeGetTime();
  // Unsigned subtraction keeps the interval right when the millisecond clock wraps to zero.
  if (now - dotTime_ >= kDotStepMs) {
    // Runs through 0, 1, 2, 3 and back to 0. Since the clock restarts from now, a long stall
    // advances the dots by one step, not by several.
    dotCount_ = (dotCount_ + 1) % kDotSteps;
    dotTime_ = now;
  }
  DrawCentred(kLoadingSlot, GetTextById(kLoadingText), kScreenCentreX, kMiddleY);
  // Uses the label's width alone, so the label stays in place while the dots grow to its right.
  const float left = kScreenCentreX - static_cast<float>(GetTextSlotWidth(kLoadingSlot)) / 2.0f;
  char dots[8] = {};
  const int shown = std::clamp(dotCount_, 0, kDotSteps - 1);
  std::memset(dots, '.', static_cast<size_t>(shown));
  // The space keeps the string from being empty at count 0; count 2 gives two dots and a space.
  // The zeroed array supplies the terminator.
  dots[shown] = ' ';
  SetTextSlot(0, dots, kDotsSlot, 0, 0.0f, 0);
  DrawTextSlot(kDotsSlot, left + static_cast<float>(GetTextSlotWidth(kLoadingSlot)), kMiddleY, kFrameDepth, 1.0f,
               colour::kWhite);
  if (loading_.IsLoaded()) loading_.Draw(0.0f, 0.0f, kLoadingDepth);
}

void ILbWorker::DrawHeaders() {
  if (header1_ != 0) {
    SetTextSlot(0, GetTextById(kHeader1Text), kHeader1Slot, 0, 0.0f, 0);
    DrawTextSlot(kHeader1Slot, 88.0f, 68.0f, kFrameDepth, 1.0f, kHeaderColour);
  }
  if (header2_ != 0) {
    SetTextSlot(0, GetTextById(kHeader2Text), kHeader2Slot, 0, 0.0f, 0);
    DrawTextSlot(kHeader2Slot, 88.0f, 100.0f, kFrameDepth, 1.0f, kHeaderColour);
  }
}

void ILbWorker::DrawBoardTitle() {
  const char* title = nullptr;
  if (boardId_ == kRankedVictory) {
    title = GetTextById(kRankedVictoryText);
  } else if (boardId_ == kWeekly) {
    title = GetTextById(kWeeklyTitleText);
  } else if (screen_ != nullptr) {
    // The screen's titles follow the global selector table, so a view with its own numbering has
    // to translate through RingSelector.
    title = screen_->BoardTitle(RingSelector());
  }
  // A board whose stage record is missing shows its arrows around an empty title.
  SetTextSlot(0, title != nullptr ? title : "", kWorkerTitleSlot, 0, 0.0f, 0);
  const float width = title != nullptr ? static_cast<float>(GetTextSlotWidth(kWorkerTitleSlot)) : 0.0f;
  const float left = kScreenCentreX - width / 2.0f;
  if (title != nullptr) DrawTextSlot(kWorkerTitleSlot, left, kWorkerTitleY, kFrameDepth, 1.0f, colour::kWhite);
  // Both arrows keep a gap of 32 to the title; the left one also subtracts its own width of 64. A
  // title 200 wide starts at 540, which puts the arrows at 444 and 772.
  DrawArrow(left - 96.0f, kWorkerTitleY, false);
  DrawArrow(left + width + 32.0f, kWorkerTitleY, true);
}

void ILbWorker::DrawTabs(int markedView) {
  for (int view = 0; view < 3; ++view) {
    const char* text = GetTextById(kTabTexts[view]);
    // Lives until the end of the loop pass, so text may point into it for the DrawCentred call.
    // The three tabs can share one slot because each is drawn before the next is set.
    char marked[CFontDevice::kMaxTextBytes + 1];
    if (view == markedView) {
      std::snprintf(marked, sizeof marked, "<%s>", text);
      text = marked;
    }
    DrawCentred(kTabSlot, text, kTabX[view], kTabY);
  }
}

void ILbWorker::DrawHardLabel() {
  if (!IsHardAvailable()) return;
  SetTextSlot(0, GetTextById(hard_ != 0 ? kHardText : kNormalText), kHardSlot, 0, 0.0f, 0);
  DrawTextSlot(kHardSlot, 992.0f, 68.0f, kFrameDepth, 1.0f, kHardLabelColour);
}

void ILbWorker::DrawColumnTitles(int32_t valueTitle) {
  SetTextSlot(0, GetTextById(kRankTitleText), kColumnSlot, 0, 0.0f, 0);
  DrawTextSlot(kColumnSlot, kRankColumnX, kWorkerColumnTitleY, kFrameDepth, 1.0f, colour::kWhite);
  SetTextSlot(0, GetTextById(kNameTitleText), kColumnSlot, 0, 0.0f, 0);
  DrawTextSlot(kColumnSlot, kNameColumnX, kWorkerColumnTitleY, kFrameDepth, 1.0f, colour::kWhite);
  // The value title is centred on its column's x, whereas the rank and name titles start at
  // theirs.
  DrawCentred(kColumnSlot, GetTextById(valueTitle), kValueColumnX, kWorkerColumnTitleY);
}

void ILbWorker::FormatTime(char* text, size_t size, const LeaderboardEntry_t& entry) {
  if (text == nullptr || size == 0) return;
  // English and Japanese mark minutes and seconds with quotes, the other
  // languages with colons.
  const int32_t language = ConfigLanguage();
  const bool quotes = language >= 0 && language <= 1;
  // A rank of zero or less stands for no entry, and the score is not looked at.
  // LbWorker::DrawEmptyRow passes a blank entry to get this text.
  if (entry.m_nGlobalRank <= 0) {
    std::snprintf(text, size, "%s",
                  quotes ? "|\x81\x5C\x81\x5C\x81\x66\x81\x5C\x81\x5C\x81\x66\x81\x5C\x81\x5C|"
                         : "|\x81\x5C\x81\x5C\x81\x46\x81\x5C\x81\x5C\x81\x46\x81\x5C\x81\x5C|");
    return;
  }
  const SplitTimeRecord time = SplitTime(entry.m_nScore);
  // Each part is padded to two digits: 3 minutes, 7 seconds and 5 hundredths read 03'07'05 or
  // 03:07:05.
  std::snprintf(text, size, quotes ? "%02d'%02d'%02d" : "%02d:%02d:%02d", time.minutes, time.seconds,
                time.hundredths);
}
