// The versus stage select's screen: the map picture and name, the rule rows, one window per player, the cursors and the countdown.
#include <cstdio>

#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"
#include "net/versus/CDoriAdhocStageSelect.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextSlot.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "net/versus/VersusSceneSteps.h"

namespace {

// Paints the versus stage select once per Draw call from the current rule record, the network
// session and the object's own state, and changes none of them. Draw lays down the background and
// the map picture, then hands over to the rule, player, cursor and countdown methods. Those share
// the small helpers below and a fixed plan of text slots, so two texts on screen at once must not
// use the same slot. Depth rises from sprites at 99 through windows at 100 and text at 101 to the
// countdown digits at 102.
constexpr int kRuleLabelText = 112;  // 112-115, one per row
// "<" and ">" open and close the text device's markup, so the arrows are
// their full-width forms (CP932), which the glyph pages hold.
constexpr const char* kLeftArrow = "\x81\x83";
constexpr const char* kRightArrow = "\x81\x84";
constexpr int kTimeRuleTexts[2] = {116, 117};
constexpr int kSwitchOnText = 270;
constexpr int kSwitchOffText = 271;
constexpr int kSelectInGameText = 81;
// Text slots of the screen.
constexpr int kMapNameSlot = 20;
// A fifth rule row would write slots 29 and 30, which belong to the first player's window.
constexpr int kFirstRuleSlot = 21;   // label and value per row: 21-28
constexpr int kFirstPlayerSlot = 29;  // number, state, name, gold per player: 29-44
// The right arrow takes the next slot, 46, so both arrows can be up together.
constexpr int kSelectMarkSlot = 45;
constexpr float kSelectDepth = 100.0f;
constexpr uint32_t kSelectWhite = 0xFFFFFFFFu;
constexpr float kSelectCentreX = 640.0f;
// The countdown's two digits at the top right, from the select sheet's strip
// of 32-pixel digits (digit d at (32 d, 0)).
constexpr float kDigitCell = 32.0f;
constexpr float kCountdownX = 1184.0f;
constexpr float kCountdownY = 24.0f;

// Alignment is worked out here by moving the left edge: a text 200 wide centred on 640 starts at
// 540, and one 100 wide right-aligned to 1184 starts at 1084.
void SelectText(int slot, const char* text, float x, float y, uint32_t alignment = 0) {
  // The slot must be filled before its width is asked for, or the width would be that of the text
  // it held before.
  SetTextSlot(alignment, text, slot, 0, 0.0f, 0);
  const float left = alignment == TextSlot::kAlignRight ? x - static_cast<float>(GetTextSlotWidth(slot))
                     : alignment == TextSlot::kAlignCentre ? x - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f
                                                           : x;
  DrawTextSlot(slot, left, y, kSelectDepth + 1.0f, 1.0f, kSelectWhite);
}

void SelectWindow(float x, float y, float width, float height) {
  const Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) global->systemUI->DrawWindowRect(0, x, y, kSelectDepth, width, height, kSelectWhite);
}

// Draws the whole texture at its own size. When no description can be had, nothing is drawn and
// the rest of the screen goes on.
void SelectSprite(int32_t texture, float x, float y) {
  compat::d3d9::SurfaceDesc desc{};
  if (!GetTextureDesc(texture, &desc)) return;
  const auto width = static_cast<float>(desc.width);
  const auto height = static_cast<float>(desc.height);
  DrawSprite(0, texture, x, y, kSelectDepth - 1.0f, 0.0f, 0.0f, width, height, 0.0f, 0.0f, width, height, kSelectWhite, 0);
}

}  // namespace

int CDoriAdhocStageSelect::Draw() {
  const SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  SelectSprite(MakeSubTextureId(kBackgroundSlot, 0), 0.0f, 0.0f);
  SelectSprite(MakeSubTextureId(kMapPictureSlot, rule.map), 64.0f, 96.0f);
  char line[96];
  // A long map name is cut to fit the 96 bytes, and the closing bracket is then lost with it.
  std::snprintf(line, sizeof line, "<%s>", MapName(rule.map));
  SelectText(kMapNameSlot, line, kSelectCentreX, 42.67f, TextSlot::kAlignCentre);
  DrawRules();
  DrawPlayers();
  if (messageBox_ == 0) DrawCursors();
  // In its last second the countdown still draws, as 00; at zero it disappears.
  if (countdown_ > 0) DrawCountdown();
  versusscenes::ActivateGuide(root_);
  return 0;
}

void CDoriAdhocStageSelect::DrawRules() const {
  const SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  const bool classic = CWin32Graphics::Instance() != nullptr && CWin32Graphics::Instance()->ClassicGraphics();
  // Both looks centre the window on y 488: 392 + 96 and 384 + 104. The text rows therefore keep
  // the same places in either look.
  SelectWindow(64.0f, classic ? 392.0f : 384.0f, 512.0f, classic ? 192.0f : 208.0f);
  // Entry 0 only keeps the index equal to the row, since the time row picks its text from
  // rule.time instead.
  const uint8_t switches[kRuleRows] = {0, rule.hametsu, rule.pk, rule.soldOut};
  for (int row = 0; row < kRuleRows; ++row) {
    const float y = 408.0f + 44.0f * static_cast<float>(row);
    SelectText(kFirstRuleSlot + 2 * row, GetTextById(kRuleLabelText + row), 108.0f, y);
    // Row 2 with rule.pk set to 1 shows text 270 in slot 26; row 0 with a nonzero time shows text
    // 117 in slot 22.
    const int value = row == 0 ? kTimeRuleTexts[rule.time != 0 ? 1 : 0] : switches[row] != 0 ? kSwitchOnText : kSwitchOffText;
    SelectText(kFirstRuleSlot + 2 * row + 1, GetTextById(value), 444.0f, y);
  }
}

void CDoriAdhocStageSelect::DrawPlayers() const {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return;
  const bool classic = CWin32Graphics::Instance() != nullptr && CWin32Graphics::Instance()->ClassicGraphics();
  for (int n = 0; n < kPlayerSlots; ++n) {
    CGameNetPlayer* record = session->Record(n);
    // A vacant slot leaves a gap: the players after it keep their own window places and text
    // slots.
    if (!session->IsSlotAssigned(n) || record == nullptr) continue;
    const float top = 128.0f * static_cast<float>(n);
    SelectWindow(640.0f, (classic ? 120.0f : 112.0f) + top, 576.0f, classic ? 80.0f : 96.0f);
    // The second player (n = 1) has top 128 and text slots 33 to 36.
    const int slot = kFirstPlayerSlot + 4 * n;
    char line[96];
    std::snprintf(line, sizeof line, "|%d\x82\x6f|", n + 1);
    SelectText(slot, line, 656.0f, 116.0f + top);
    if (record->IsPlaying()) {
      std::snprintf(line, sizeof line, "<|%s|>", GetTextById(kSelectInGameText));
      SelectText(slot + 1, line, 720.0f, 116.0f + top);
    }
    std::snprintf(line, sizeof line, "|%s|", record->PlayerInfo().name);
    SelectText(slot + 2, line, 656.0f, 164.0f + top);
    // The two zeros are part of the format, so a handicap of 5 reads as 500.
    std::snprintf(line, sizeof line, "|%d00\x82\x66|", record->Handicap());
    SelectText(slot + 3, line, 1184.0f, 164.0f + top, TextSlot::kAlignRight);
  }
}

void CDoriAdhocStageSelect::DrawCursors() const {
  switch (state_) {
    case kHostMap:
      SelectText(kSelectMarkSlot, kLeftArrow, 32.0f, 208.0f);
      SelectText(kSelectMarkSlot + 1, kRightArrow, 542.0f, 208.0f);
      break;
    case kHostRules:
      // Uses the same row spacing as DrawRules, so ruleRow_ 2 puts the mark at y 496, beside the
      // third label.
      SelectText(kSelectMarkSlot, "\x81\x9c", 80.0f, 408.0f + 44.0f * static_cast<float>(ruleRow_));
      break;
    case kHandicap: {
      CGameNetWork* session = CGameNetWork::Instance();
      CGameNetPlayer* mine = session != nullptr ? session->GetMyPlayerInfo() : nullptr;
      if (mine == nullptr) break;
      // This is the height of the gold text in the local player's window, as DrawPlayers places
      // it.
      const float y = 164.0f + 128.0f * static_cast<float>(session->LocalSlot());
      // An arrow is left out at its end of the range: at 1 there is no left arrow, at kMaxHandicap
      // no right one.
      if (mine->Handicap() >= 2) SelectText(kSelectMarkSlot, kLeftArrow, 1080.0f, y);
      if (mine->Handicap() < CGameNetPlayer::kMaxHandicap) SelectText(kSelectMarkSlot + 1, kRightArrow, 1192.0f, y);
      break;
    }
    default:
      break;
  }
}

void CDoriAdhocStageSelect::DrawCountdown() const {
  // Tens and units of the seconds left, each a cell of the select sheet's digit strip.
  const int digits[2] = {countdown_ / 600 % 10, countdown_ / 60 % 10};
  for (int i = 0; i < 2; ++i) {
    const float x = kCountdownX + kDigitCell * static_cast<float>(i);
    // Digit 2 is cut from u 64 of the strip.
    const float u = kDigitCell * static_cast<float>(digits[i]);
    DrawSprite(0, kBackgroundSlot, x, kCountdownY, kSelectDepth + 2.0f, 0.0f, 0.0f, kDigitCell, kDigitCell, u, 0.0f,
               kDigitCell, kDigitCell, kSelectWhite, 0);
  }
}
