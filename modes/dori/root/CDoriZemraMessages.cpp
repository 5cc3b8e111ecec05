// The quest root's message log, its message window and caption bands, and the log viewer's scroll.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modes/dori/DoriScreen.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/LookFlag.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"

namespace {

// A full-width space: what an empty message becomes, and a line never logged.
using dori::kFullWidthBlank;
// Kinds 0 and 1 are shown and logged, kShowOnly is shown without being logged, other positive
// kinds are only logged, and negative ones are dropped.
constexpr int kShowAndLog = 1;
constexpr int kShowOnly = 10;
// The bands behind the lines, in the 480-wide layout's units.
using dori::kLayoutScale;
constexpr float kBandWidth = 2560.0f;
constexpr float kBandDepth = 92.0f;
constexpr float kGradientHeight = 42.67f;
constexpr float kLineDepth = 100.0f;
constexpr int kLogViewLines = 6;
constexpr int kScrollSound = 9;
constexpr int kMessageBandLayer = 0;

// Text too long for an entry is cut and still terminated; taking the array by reference lets
// sizeof see its real size.
void CopyText(char (&out)[CDoriZemra::kLogTextSize], const char* text) {
  std::snprintf(out, sizeof out, "%s", text);
}

// Two black bands across the screen's foot: a gradient above a solid one.
void DrawBands(const float viewOffset[3], float lift, float solidHeight, uint32_t alpha) {
  // Only alpha is set, the colour bits staying 0, so the same value fades the bands without
  // tinting them.
  const uint32_t black = alpha << 24;
  const float x = viewOffset[0] / kLayoutScale;
  DrawRectGradient(kMessageBandLayer, x, (viewOffset[1] + 230.0f) / kLayoutScale - lift, kBandWidth, solidHeight,
                   kBandDepth, black, black, black, black);
  DrawRectGradient(kMessageBandLayer, x, (viewOffset[1] + 214.0f) / kLayoutScale - lift, kBandWidth, kGradientHeight,
                   kBandDepth, 0, 0, black, black);
}

// A battle on layer 3 cancels the town's exception, so the bands are drawn again during it.
bool TownIsTheSubScene() { return scenes::LayerHolds(2, CDoriZemra::kTownSceneId) && !scenes::LayerHolds(3, kDoriBattleSceneId); }

}  // namespace

// A message goes to the two current lines, to the log, or to both, according to its kind. Showing
// it restarts the window's countdown, which UpdateMessageWindow then runs down frame by frame.
void CDoriZemra::AddMessage(const char* text, int kind) {
  if (kind < 0) return;
  if (text == nullptr || text[0] == '\0') text = kFullWidthBlank;
  if (kind < 2) kind = kShowAndLog;

  // The last shown line has to move to the older place before the new text overwrites it.
  currentLines[1] = currentLines[0];
  const bool shown = kind == kShowAndLog || kind == kShowOnly;
  if (shown) {
    CopyText(currentLines[0].text, text);
    currentLines[0].kind = kind;
    currentLines[0].index = newestLogIndex;
  }
  if (kind != kShowOnly) AppendToLog(text, kind);
  if (shown) ShowCurrentLines();
}

void CDoriZemra::AppendToLog(const char* text, int kind) {
  // A blank line, or a line repeated back to back, is logged once at most.
  if (std::strcmp(text, kFullWidthBlank) == 0) return;
  const MessageLogEntry& newest = messageLog[newestLogIndex];
  // The comparison stops at the length an entry can hold, so a long text that was cut when stored
  // still counts as a repeat. An index of -1 marks an unused entry.
  if (newest.index != -1 && std::strncmp(newest.text, text, kLogTextSize - 1) == 0) return;
  if (newestLogIndex + 1 < kLogLines) {
    ++newestLogIndex;
  } else {
    // Full: every entry moves down one place and the oldest is gone.
    for (int i = 1; i < kLogLines; ++i) {
      messageLog[i - 1] = messageLog[i];
      // The copied entry brings its old position along, so the index is set again to match its new
      // place.
      messageLog[i - 1].index = i - 1;
    }
  }
  MessageLogEntry& entry = messageLog[newestLogIndex];
  CopyText(entry.text, text);
  entry.kind = kind;
  entry.index = newestLogIndex;
}

void CDoriZemra::ShowCurrentLines() {
  // The older line shows its first half at once and types the rest.
  const float olderStart = static_cast<float>(std::strlen(currentLines[0].text)) / 2.0f;
  SetTextSlotMode(kMessageTextSlot, currentLines[0].text, -8, 2.0f, 0.0f);
  SetTextSlotMode(kMessageTextSlot + 1, currentLines[1].text, -8, 2.0f, olderStart);
  messageCountdown = kMessageFrames;
}

// Captions and the countdowns are reset either way; the log and the two message lines are emptied
// only with all set.
void CDoriZemra::ResetMessages(bool all) {
  if (all) {
    for (MessageLogEntry& entry : messageLog) entry = MessageLogEntry{};
    currentLines[0] = currentLines[1] = MessageLogEntry{};
    SetTextSlotMode(kMessageTextSlot, "", 0, 0.0f, 0.0f);
    SetTextSlotMode(kMessageTextSlot + 1, "", 0, 0.0f, 0.0f);
  }
  captionCountdown = 0;
  messageCountdown = 0;
  SetTextSlotMode(kCaptionBesideSlot, "", 0, 0.0f, 0.0f);
  SetTextSlotMode(kCaptionTextSlot, "", 0, 0.0f, 0.0f);
}

// The log and the captions stay as they are; only the window's two lines go.
void CDoriZemra::ClearMessageWindow() {
  SetTextSlotMode(kMessageTextSlot, "", 0, 0.0f, 0.0f);
  SetTextSlotMode(kMessageTextSlot + 1, "", 0, 0.0f, 0.0f);
  messageCountdown = 0;
}

// Positions outside the log give a shared empty entry, so the viewer can ask for a row without
// checking the range.
const CDoriZemra::MessageLogEntry& CDoriZemra::LogEntry(int position) const {
  static const MessageLogEntry kEmpty;
  return position >= 0 && position < kLogLines ? messageLog[position] : kEmpty;
}

bool CDoriZemra::EventOrChoiceRunning() {
  return EventsBusy() || choiceWindowOpen != 0;
}

void CDoriZemra::UpdateMessageWindow() {
  const int32_t state = state_.questState;
  // Zero still counts as a running caption; it ends at -1. Until then the message window is
  // neither drawn nor counted down. In the pause states the bands stay but the count stands still.
  if (captionCountdown >= 0) {
    if (!TownIsTheSubScene()) DrawBands(viewOffset, 12.0f, 118.67f, 0xFF);
    if (state != kQuestPauseOpen && state != kQuestPaused && state != kQuestPauseClose) --captionCountdown;
    return;
  }
  // While an event or choice runs with the quest timer stopped, the window is hidden and keeps its
  // remaining frames.
  if (EventOrChoiceRunning() && questTimer_.running == 0) return;
  if (state == kQuestPaused || state == kQuestPauseClose || messageCountdown <= 0) return;

  --messageCountdown;
  // The window stays opaque until its last 31 frames, then fades by 8 a frame: a countdown of 10
  // gives alpha 80.
  const uint32_t alpha = static_cast<uint32_t>(std::min(255, messageCountdown * 8));
  // The lines slide up into place over the window's first frames.
  const float slide = static_cast<float>(std::max(0, (messageCountdown - 356) * 4));
  if (!TownIsTheSubScene()) DrawBands(viewOffset, 0.0f, 106.67f, alpha);

  Global* global = Global::Existing();
  CFontDevice* font = global != nullptr ? global->fontDevice : nullptr;
  if (font == nullptr) return;
  const uint32_t colour = (alpha << 24) | 0x00FFFFFFu;
  const float top = (viewOffset[1] + slide) / kLayoutScale;
  struct Line {
    int slot;
    float y;
  };
  // The newer line is the lower one, with the older 32 pixels above it.
  for (const Line line : {Line{kMessageTextSlot, top + 644.8f}, Line{kMessageTextSlot + 1, top + 612.8f}}) {
    // The classic look aligns lines at the left; the new look centres them on a 1280-wide screen,
    // so a 400-pixel line starts at 440.
    const float x = IsClassicLook() ? 64.0f + viewOffset[0] / kLayoutScale
                                    : (1280.0f - static_cast<float>(font->TextWidth(line.slot))) * 0.5f;
    font->DrawTextFade(line.slot, x, line.y, kLineDepth, 1.0f, colour);
  }
}

void CDoriZemra::UpdateListCursor() {
  if (CursorKeyRepeats(0) && logScroll > 0) {
    --logScroll;
    PlaySE(kScrollSound);
  }
  // Scrolling down stops once the newest entry is on the sixth row: with newest index 9 the last
  // position is 4, showing 4 to 9. The sound plays only when the list moves.
  if (CursorKeyRepeats(1) && logScroll + kLogViewLines <= newestLogIndex) {
    ++logScroll;
    PlaySE(kScrollSound);
  }
}

// This is the same lowest position that UpdateListCursor allows; a log of fewer than six lines
// stays at 0.
void CDoriZemra::ScrollLogToNewest() { logScroll = std::max(0, newestLogIndex - (kLogViewLines - 1)); }
