// The evil-lord root's message log: the battle's last three messages, shown beside the play field and faded out over their last frames.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "modes/evillord/root/CSatanZemra.h"

#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/text/CFontDevice.h"

namespace {

constexpr uint32_t kLogWhite = 0x00FFFFFFu;
// The battle's telop lines, emptied when a battle starts.
constexpr int kTelopSlot = 16;
constexpr int kTelopValueSlot = 17;

}  // namespace

void CSatanZemra::AddMessageLog(const char* text, int32_t) {
  if (text == nullptr || text[0] == '\0') return;
  for (int line = kLogLines - 1; line > 0; --line) {
    std::memcpy(visibleLines[line], visibleLines[line - 1], kLogLineSize);
  }
  // Longer messages are cut to the line's size.
  std::snprintf(visibleLines[0], kLogLineSize, "%s", text);
  for (int line = 0; line < kLogLines; ++line) {
    SetTextSlotF(GetLabelText(visibleLines[line]), 0, kNewestLogSlot + line, 0.0f, 0);
  }
  logTimer = kLogFrames;
}

void CSatanZemra::ClearMessageLog() {
  logTimer = 0;
  const Global* global = Global::Existing();
  if (global != nullptr && global->fontDevice != nullptr) global->fontDevice->SetTextPage0(kTelopSlot, "", 0, 0, 0.0f, 0.0f);
  SetTextSlotF("", 0, kTelopValueSlot, 0.0f, 0);
}

int CSatanZemra::LogAlpha(int32_t framesLeft) { return std::clamp(kLogFadeStep * framesLeft, 0, 255); }

int CSatanZemra::Draw() {
  if (logTimer <= 0) return 0;
  --logTimer;
  const uint32_t colour = static_cast<uint32_t>(LogAlpha(logTimer)) << 24 | kLogWhite;
  for (int row = 0; row < kLogSlotRows; ++row) {
    const int slot = kFirstLogSlot + row;
    const float x = kLogCentreX - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f;
    DrawTextSlot(slot, x, kLogRowY[row], kLogDepth, 1.0f, colour);
  }
  return 0;
}
