// The message-log page: its lines from the root's log, the held-key scroll and the faded edges.
#include "modes/dori/menu/GamePauseLog.h"

#include <algorithm>
#include <cstring>

#include "modes/dori/DoriKeys.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

// Turns the quest's log into fixed-size lines and shows them as a scrolling page over a darkened
// screen. Build fills the lines and starts at the newest; from then on Update scrolls and waits
// for cancel, while Draw places each line from scrollOffset. Once the log is longer than the page,
// the offset lies between -scrollLimit, with the last line in view, and 0, with the first line at
// the top. Build has to come first, as it also sets the limit and makes the key guide.
constexpr float kDarkDepth = 4200.0f;
constexpr float kLogLineDepth = 4201.0f;
constexpr uint32_t kDark = 0x9F000000u;
constexpr float kNewLookX = 89.6f;
constexpr float kClassicX = 64.0f;
// The scroll arrows of the sheet in texture slot 64.
constexpr int32_t kArrowSheet = 64;
constexpr float kArrowX = 608.0f;
constexpr float kDownArrowY = 604.0f;

// Held this frame, by key or by the stick, without repeat.
bool Held(int key) { return CWin32Input::Instance().GetButton(key, false, false) <= kKeyHeld; }

// A double-byte character's first byte: its second may be a backslash.
bool LeadByte(unsigned char c) { return c >= 0x81 && c <= 0x9F; }

}  // namespace

// Defined here, where OperateExpl is complete, because the header only declares it and guide_ has
// to be able to delete it.
GamePauseLog::GamePauseLog() = default;

GamePauseLog::~GamePauseLog() = default;

void GamePauseLog::AddEntryLines(const char* text) {
  Line line{};
  size_t length = 0;
  int added = 0;
  const auto finish = [&] {
    line[length] = '\0';
    lines_.push_back(line);
    length = 0;
    ++added;
  };
  for (size_t i = 0; text[i] != '\0' && added < kMaxLinesPerEntry; ++i) {
    const bool escaped = i > 0 && LeadByte(static_cast<unsigned char>(text[i - 1]));
    if (text[i] == '\\' && text[i + 1] == 'n' && !escaped) {
      finish();
      ++i;
      continue;
    }
    // Past 511 characters the rest is dropped until the next break, which keeps room for the
    // terminator.
    if (length + 1 < line.size()) line[length++] = text[i];
  }
  // The text after the last break still needs its line, so an empty entry gives one blank line;
  // after 16 breaks nothing more is added.
  if (added < kMaxLinesPerEntry) finish();
}

void GamePauseLog::Build() {
  lines_.clear();
  if (auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())) {
    const int newest = std::min(root->NewestLogIndex(), CDoriZemra::kLogLines - 1);
    for (int position = 0; position <= newest; ++position) {
      const CDoriZemra::MessageLogEntry& entry = root->LogEntry(position);
      if (entry.index == -1) {
        lines_.push_back(Line{});
        continue;
      }
      // The log's texts end within their field; an unended one is cut there.
      char text[CDoriZemra::kLogTextSize + 1] = {};
      std::memcpy(text, entry.text, sizeof entry.text);
      AddEntryLines(text);
    }
  }
  slideState = kOpen;
  frameCounter = 0;
  scrollDirection = kStill;
  scrollLimit = TotalHeight() - kPageHeight;
  // 20 lines are 640 high against a page of 372, so the limit is 268 and the last line starts at y
  // 540, the lowest place where it is still opaque.
  scrollOffset = -scrollLimit;
  scrollSpeed = kStartSpeed;
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
}

void GamePauseLog::Scroll() {
  const int32_t direction = Held(logical_key::kUp) ? kUp : Held(logical_key::kDown) ? kDown : kStill;
  if (direction == kStill || direction != scrollDirection) {
    scrollSpeed = kStartSpeed;
  } else {
    // Holding one direction speeds up from 4 to 16 in 48 steps of 0.25; letting go or turning
    // round starts again at 4.
    scrollSpeed = std::min(scrollSpeed + kSpeedStep, kTopSpeed);
  }
  scrollDirection = direction;
  if (direction == kUp) scrollOffset = std::max(scrollOffset - scrollSpeed, -scrollLimit);
  if (direction == kDown) scrollOffset = std::min(scrollOffset + scrollSpeed, 0.0f);
}

bool GamePauseLog::Update() {
  // The cancel press only marks the page as closing; true follows at the next update, and a draw
  // in between shows just the dark sheet.
  if (slideState == kClosing) return true;
  if (slideState != kOpen) return false;
  Scroll();
  if (CWin32Input::Instance().GetKeyState(logical_key::kCancel) == kKeyPressed) {
    PlaySE(CSoundMgr::kCancel);
    slideState = kClosing;
  }
  return false;
}

void GamePauseLog::Draw() {
  DrawRect(0, 0.0f, 0.0f, 1280.0f, 720.0f, kDarkDepth, 0, kDark);
  if (slideState != kOpen) return;
  const float x = LookFlag() ? kClassicX : kNewLookX;
  for (size_t k = 0; k < lines_.size(); ++k) {
    const float y = scrollOffset + kFirstLineY + kLineHeight * static_cast<float>(k);
    if (y < kFadeTop) continue;
    if (y + kLineHeight > kPageBottom) break;
    int alpha = 255;
    if (y < kFirstLineY) {
      // A line at y 184 is halfway through the 32-pixel fade and gets alpha 127.
      alpha = static_cast<int>((y - kFadeTop) * 255.0f / kLineHeight);
    } else if (y + 2.0f * kLineHeight > kPageBottom) {
      alpha = static_cast<int>((kPageBottom - (y + kLineHeight)) * 255.0f / kLineHeight);
    }
    const uint32_t colour = (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
    SetTextSlot(0, lines_[k].data(), kLineSlot, 0, 0.0f, 0);
    DrawTextSlot(kLineSlot, x, y, kLogLineDepth, 1.0f, colour);
  }
  if (!lines_.empty()) {
    if (scrollOffset < 0.0f) {
      DrawSprite(0, kArrowSheet, kArrowX, kUpArrowY, kLogLineDepth, 0.0f, 0.0f, 64.0f, 32.0f, 0.0f, 448.0f, 32.0f,
                 16.0f, 0xFFFFFFFFu, 0);
    }
    if (scrollOffset > -scrollLimit) {
      DrawSprite(0, kArrowSheet, kArrowX, kDownArrowY, kLogLineDepth, 0.0f, 0.0f, 64.0f, 32.0f, 0.0f, 464.0f, 32.0f,
                 16.0f, 0xFFFFFFFFu, 0);
    }
  }
  if (guide_) guide_->Draw();
}
