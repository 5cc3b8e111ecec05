// The princess windows' node helpers: columns, cursor, tint, message frames, lines and lamps.
#include "modes/princess/ui/PrincessWindowNodes.h"

#include <cstdio>

#include "modes/princess/sets/CPrincessEffectSet.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"

namespace {

// Free functions that find nodes by name under a window's root and write to them, plus the update
// step of a bouncing effect. For a choice, the column number becomes a node name, the node is
// looked up, and the cursor takes its position and a tint. For the lamps, the colours are worked
// out first and applied separately. Nothing is remembered here between calls: the state is in the
// nodes, the caller's counter and the effect record.
constexpr uint32_t kPrincessLampLit = 0xFFFFFFFFu;
// The same white with a zero alpha byte, so lit and dark differ in alpha alone.
constexpr uint32_t kPrincessLampDark = 0x00FFFFFFu;
// With a counter that rises by one per call, the lamps swap every 8 calls: 0 to 7 lights the
// second, 8 to 15 the first.
constexpr uint32_t kPrincessLampBit = 8;

}  // namespace

bool TintPrincessNodeTexture(CBaseUI* root, const char* node, uint32_t colour) {
  if (root == nullptr) return false;
  auto* tex = dynamic_cast<CUITex*>(CBaseUI::FindChild(root, node));
  // A texture node can still have no drawable, so that is tested before its packet is written.
  if (tex == nullptr || tex->Drawable() == nullptr) return false;
  tex->Drawable()->packet.SetColour(colour);
  return true;
}

void PrincessColumnNodeName(int32_t column, char (&name)[kPrincessColumnNameSize]) {
  if (column < 0) {
    std::snprintf(name, sizeof name, "%s", kPrincessNoColumnNode);
  } else {
    // Two digits are the minimum, not a limit: 3 gives "Column03" and 123 gives "Column123".
    std::snprintf(name, sizeof name, kPrincessColumnFormat, static_cast<unsigned>(column));
  }
}

CBaseUI* FindPrincessColumn(CBaseUI* root, int32_t column) {
  if (root == nullptr) return nullptr;
  char name[kPrincessColumnNameSize];
  PrincessColumnNodeName(column, name);
  return CBaseUI::FindChild(root, name);
}

void MovePrincessCursor(CBaseUI* root, const CBaseUI* target) {
  if (root == nullptr || target == nullptr) return;
  CBaseUI* cursor = CBaseUI::FindChild(root, kPrincessCursorNode);
  if (cursor == nullptr) return;
  const Vec3 at = target->GetDrawPosition();
  cursor->SetPosition(at.x, at.y, at.z);
}

void TintPrincessCursor(CBaseUI* root, int32_t column) {
  TintPrincessNodeTexture(root, kPrincessCursorImageNode, column < 0 ? kPrincessCursorOff : kPrincessCursorOn);
}

bool SetPrincessChoiceCursor(CBaseUI* root, int32_t column) {
  // Looking the target up before anything moves is what keeps a failed call without effect. Column
  // -1 is valid here: it finds the "NULL" node and tints the cursor grey.
  CBaseUI* target = FindPrincessColumn(root, column);
  if (target == nullptr) return false;
  MovePrincessCursor(root, target);
  TintPrincessCursor(root, column);
  return true;
}

bool PrincessMessageDesignName(int index, char (&name)[kPrincessMessageNameSize]) {
  // Cleared before the range test, so the caller has a terminated string even when the result is
  // false.
  name[0] = '\0';
  if (index < 1 || index > kPrincessMessageWindows) return false;
  std::snprintf(name, sizeof name, kPrincessMessageFormat, static_cast<unsigned>(index));
  return true;
}

void PlacePrincessMessageWindow(CBaseUI* root, float x, float y, float width, float height) {
  if (auto* frame = dynamic_cast<CUIWindow*>(root); frame != nullptr) frame->SetRect(x, y, width, height);
}

void SetPrincessMessageLines(CBaseUI* root, const char* const* lines, int count) {
  if (root == nullptr) return;
  for (int line = 0; line < kPrincessMessageLines; ++line) {
    // Lines at or past count are written too, as null, so a shorter message does not leave old
    // text behind: with count 1, "font2" and "font3" are emptied.
    const char* text = lines != nullptr && line < count ? lines[line] : nullptr;
    SetUIFontText(root, text, kPrincessMessageLineNodes[line]);
  }
}

PrincessLampTints PrincessMessageLampTints(bool waiting, uint32_t counter) {
  const bool first = (counter & kPrincessLampBit) != 0;
  // Counter 12 contains the bit, so the first lamp is lit and the second dark; 16 does not, so
  // they swap.
  return {waiting && first ? kPrincessLampLit : kPrincessLampDark, waiting && !first ? kPrincessLampLit : kPrincessLampDark};
}

void TintPrincessMessageLamps(CBaseUI* root, bool waiting, uint32_t counter) {
  const PrincessLampTints tints = PrincessMessageLampTints(waiting, counter);
  TintPrincessNodeTexture(root, kPrincessLampNodes[0], tints.first);
  TintPrincessNodeTexture(root, kPrincessLampNodes[1], tints.second);
}

void SetWindowNumber(CBaseUI* window, const char* child, uint32_t number) {
  if (window == nullptr || child == nullptr) return;
  // The largest 32-bit number has 10 digits, which fits with its NUL; shorter numbers are padded
  // on the left with spaces to 8 characters.
  char text[16];
  std::snprintf(text, sizeof text, "%8u", static_cast<unsigned>(number));
  SetUIFontText(window, text, child);
}

bool BounceCallback(CPrincessEffectSet*, PrincessEffect* effect) {
  if (effect == nullptr) return false;
  float& height = effect->start.y;
  float& speed = effect->fallSpeed;
  if (effect->life <= 0) {
    // The height moves before the speed changes. After a leap at -8 the heights run -8, -15.5 and
    // so on up to a peak of -68, and the 33rd step brings the height back to 0.
    height += speed;
    speed += kBounceGravity;
    if (height >= 0.0f) {
      height = 0.0f;
      effect->life = kBounceRestFrames;
      speed = kBounceLeap;
    }
  } else {
    // The landing call sets 60, the next 60 calls bring it to 0, and the call after those starts
    // the hop.
    --effect->life;
  }
  effect->src.x = height < 0.0f ? 0.0f : 64.0f;
  effect->y = kBounceGroundY + height;
  return false;
}
