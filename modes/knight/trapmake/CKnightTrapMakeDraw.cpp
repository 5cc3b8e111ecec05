// The trap-making night's picture: the time left, the guide lines, the tool panel with the tools made, the button prompts, and the design's node callbacks.
#include <algorithm>
#include <cstdio>

#include "modes/knight/root/CKnightZemra.h"
#include "modes/knight/root/KnightPrompts.h"
#include "modes/knight/trapmake/CKnightTrapMake.h"
#include "platform/config/CWin32Config.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIInstance.h"

namespace {

// Paints the trap-making night from the scene's state and lets the design's nodes restyle
// themselves from that same state. Draw reads the skip flag, state, cursor and made count, and
// changes none of them. The node callbacks recover the scene from the owner and the entry from the
// node's work number, then write into the node's own draw packet. The tool picture is set once on
// the open message, while cursor colour, scale, level text and blend are refreshed on the running
// message. Entries count from 0 but the cursor counts from 1, so a node is chosen when the cursor
// equals its entry plus one.
constexpr uint32_t kTrapWhite = 0xFFFFFFFFu;
constexpr uint32_t kTrapRed = 0xFFFF0000u;
constexpr uint32_t kTrapBlack = 0xFF000000u;
// Colours are written alpha first, so 0x80 out of 0xFF is about half opacity.
constexpr uint32_t kTrapFaint = 0x80FFFFFFu;
constexpr uint32_t kTrapUnchosen = 0x80000000u;
constexpr int kTrapLayer = 4;
constexpr int kTrapBlend = 3;
constexpr int32_t kTrapSheet = 16;
constexpr float kTrapPromptRight = 464.0f;
constexpr float kTrapPromptGap = 8.0f;
constexpr float kTrapPadLeft = 24.0f;
constexpr float kTrapIconSize = 32.0f;
// Growing from 1.0 to 1.5 at this step takes ten running messages, and shrinking back takes as
// many.
constexpr float kTrapIconStep = 0.05f;
constexpr float kTrapIconLarge = 1.5f;
constexpr float kTrapIconSmall = 1.0f;
// The prompts' key marks ("○", "×" in the game's code page) and their texts.
constexpr const char* kTrapDecideMark = "\x81\x9B";
constexpr const char* kTrapCancelMark = "\x81\x7E";
constexpr int kTrapDecideText = 411;
constexpr int kTrapCancelText = 148;
constexpr int kTrapChooseText = 402;
constexpr int kTrapJapanese = 1;  // the configured language

// Gives null for a null owner or another kind of scene, so a callback that uses the scene must
// test the result.
CKnightTrapMake* TrapSceneOf(CSeqSkeleton* owner) { return dynamic_cast<CKnightTrapMake*>(owner); }

// The node's entry 0..5, or -1 outside.
int TrapEntryOf(const CBaseUI* node) {
  const int32_t n = node->Record() != nullptr ? node->Record()->workNum : -1;
  // The upper bound is inclusive because entry 5, one past the last tool, is sleep.
  return n >= 0 && n <= CKnightTrapMake::kTools ? n : -1;
}

// The pointer leads into the node's own drawable, so writing through it changes what the node
// shows. It is null for a node that is not a texture node or has no drawable yet.
DrawPacket* TrapPacketOf(CBaseUI* node) {
  auto* tex = dynamic_cast<CUITex*>(node);
  return tex != nullptr && tex->Drawable() != nullptr ? &tex->Drawable()->packet : nullptr;
}

}  // namespace

int CKnightTrapMake::Draw() {
  if (skip_) {
    // The battle is on its way: the view stays black meanwhile.
    for (const float x : {0.0f, 240.0f}) {
      // Four 240 by 135 quarters, with corners at x 0 and 240 and y 0 and 135, together cover 480
      // by 270.
      for (const float y : {0.0f, 135.0f}) DrawRect(kTrapLayer, x, y, 240.0f, 135.0f, 0.0f, 0, kTrapBlack);
    }
    return 0;
  }
  // Without a configuration the position for the other languages is used.
  const bool japanese = GetConfig() != nullptr && ConfigLanguage() == kTrapJapanese;
  DrawTextSlot(kTimeSlot, japanese ? 404.0f : 359.0f, 224.0f, 10000.0f, 1.0f, kTrapRed);
  // Outside the input state, or with the cursor at -1, the guide slots may still hold text but are
  // not drawn.
  if (state_ == kStateInput && cursor_ > 0) {
    for (int n = 0; n < kGuideLines; ++n) {
      DrawTextSlot(kFirstGuideSlot + n, 80.0f, 176.0f + 16.0f * static_cast<float>(n), 500.0f, 1.0f, kTrapWhite);
    }
  }
  DrawSprite(kTrapLayer, kTrapSheet, 8.0f, 52.0f, 500.0f, 0.0f, 0.0f, 48.0f, 224.0f, 0.0f, 64.0f, 48.0f, 224.0f,
             0xA0FFFFFFu, kTrapBlend);
  if (root_ != nullptr) {
    // The cap keeps the index within the five tools whatever the count says; with nothing made the
    // loop starts at -1 and ends at once.
    for (int k = std::min(madeCount_, kTools) - 1; k >= 0; --k) {
      // An icon number outside 0..4 falls back to the nearest valid cell of the sheet.
      const int icon = std::clamp<int>(root_->toolIcons[k], 0, kTools - 1);
      // Tools stack upwards in the order made: the first at y 196, the second at 164, the fifth at
      // 68. Icon 3 takes its picture from 96 across the sheet.
      DrawSprite(kTrapLayer, kTrapSheet, 16.0f, 196.0f - kTrapIconSize * static_cast<float>(k), 510.0f, 0.0f, 0.0f,
                 kTrapIconSize, kTrapIconSize, kTrapIconSize * static_cast<float>(icon), 0.0f, kTrapIconSize,
                 kTrapIconSize, kTrapWhite, kTrapBlend);
    }
  }
  DrawPrompts();
  return 0;
}

// Lays the prompts out from right to left: each call returns the x from which the next one is
// placed, so texts of different width never need fixed positions. Changing the order moves all
// that follow.
void CKnightTrapMake::DrawPrompts() const {
  float x = knightprompts::DrawKeyPrompt(kTrapDecideMark, kTrapDecideText, kTrapPromptRight);
  x = knightprompts::DrawKeyPrompt(kTrapCancelMark, kTrapCancelText, x - kTrapPromptGap);
  x = knightprompts::DrawTextPrompt(kTrapChooseText, x - kTrapPromptGap);
  knightprompts::DrawPadGlyph(x - kTrapPadLeft, knightprompts::kLeftRightMarks, false);
}

int CKnightTrapMake::IconBaseNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  const CKnightTrapMake* scene = TrapSceneOf(owner);
  if (message != kUIMessageRunning || scene == nullptr || node == nullptr) return 0;
  DrawPacket* packet = TrapPacketOf(node);
  // A node without an entry compares against 0, which is neither an entry's cursor number nor
  // kNoCursor.
  if (packet != nullptr) packet->SetColour(scene->cursor_ == TrapEntryOf(node) + 1 ? kTrapRed : kTrapUnchosen);
  return 0;
}

int CKnightTrapMake::IconNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  const CKnightTrapMake* scene = TrapSceneOf(owner);
  if (scene == nullptr || node == nullptr) return 0;
  DrawPacket* packet = TrapPacketOf(node);
  if (packet == nullptr) return 0;
  const int n = TrapEntryOf(node);
  if (message == kUIMessageOpen) {
    packet->kind = DrawPacket::kScreenSpriteCopy;
    // The tool array is read for 0..4 alone; the sleep entry gets no unit and keeps the picture
    // its design gave it.
    const UnitRecord* unit = n >= 0 && n < kTools && scene->root_ != nullptr ? scene->root_->makableTools[n] : nullptr;
    if (unit == nullptr) return 0;
    // The node keeps the picture: it lays its source out again every frame.
    auto* tex = static_cast<CUITex*>(node);
    const float cell = static_cast<float>(unit->cellSize);
    tex->SetTexture(unit->texture);
    tex->SetSrc({static_cast<float>(unit->sheetU), static_cast<float>(unit->sheetV), cell, cell});
    // A missing save record also counts as level 0, so the tool shows faint. This is decided on
    // opening, not refreshed while the node runs.
    packet->SetColour(scene->ToolLevel(n) < 1 ? kTrapFaint : kTrapWhite);
  } else if (message == kUIMessageRunning) {
    packet->kind = DrawPacket::kScreenSpriteCopy;
    const bool chosen = n >= 0 && scene->cursor_ == n + 1;
    // Moves from the scale reached so far, so a cursor that leaves midway shrinks the icon from
    // there without a jump.
    const float scale = chosen ? std::min(packet->scaleX + kTrapIconStep, kTrapIconLarge)
                               : std::max(packet->scaleX - kTrapIconStep, kTrapIconSmall);
    packet->scaleX = scale;
    packet->scaleY = scale;
  }
  return 0;
}

int CKnightTrapMake::FontNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  const CKnightTrapMake* scene = TrapSceneOf(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (message != kUIMessageRunning || scene == nullptr || font == nullptr) return 0;
  const char* label = GetTextById(kLevelText);
  char text[128];
  // Sleep and nodes without an entry print level 0. A missing label leaves the bare number, and a
  // text too long for the buffer is cut, still terminated.
  std::snprintf(text, sizeof text, "%s%d", label != nullptr ? label : "", scene->ToolLevel(TrapEntryOf(node)));
  font->SetText(text);
  return 0;
}

// Needs nothing from the scene, so unlike the other callbacks it does not check the owner.
int CKnightTrapMake::FireNode(int message, int32_t, CSeqSkeleton*, CBaseUI* node) {
  if (message != kUIMessageRunning || node == nullptr) return 0;
  DrawPacket* packet = TrapPacketOf(node);
  if (packet != nullptr) packet->blend = 2;
  return 0;
}
