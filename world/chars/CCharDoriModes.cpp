// CCharDori: the steps the evil lord, the princess and the knight share.
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharSprites.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"

namespace {
constexpr int kWalkTicks = 5;
constexpr float kWalkFrames = 4.0f;
constexpr int kActionChoices = 5;
}  // namespace

// Moves the frame on every fifth call, so the cycle 0-3 takes 20 calls.
void CCharDori::StepModeWalkFrame() {
  if (++walkTick < kWalkTicks) return;
  walkTick = 0;
  frame += 1.0f;
  if (frame >= kWalkFrames) frame = 0.0f;
}

void CCharDori::AttachModeActions(CCscvTable* table, int firstFlag, int32_t firstId) {
  CCharDori::SetActionTable(table);
  const Global* global = Global::Existing();
  const FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  // The fallback when no flag is set: the lowest id, the same one that the last flag selects.
  int32_t chosen = firstId - (kActionChoices - 1);
  for (int i = 0; i < kActionChoices; ++i) {
    // Tests from firstFlag downwards and stops at the first set flag, so the highest wins. If
    // firstFlag - 2 is the first one set, the action is firstId - 2.
    if (flags != nullptr && flags->Test(firstFlag - i)) {
      chosen = firstId - i;
      break;
    }
  }
  const int32_t ids[kActionSlots] = {chosen, -1, -1};
  SetActions(ids);
  if (DoriQuestRoot* root = DoriQuestRoot::Find()) root->RunEventById(table, chosen);
}

int32_t CCharDori::ModePortrait(Vec2* out, const char* sheetName, Vec2 classicPoint, Vec2 newPoint) {
  // The look decides only the point; the sheet name is used in both cases.
  if (out != nullptr) *out = LookFlag() ? classicPoint : newPoint;
  return SheetCellId(CDrawDori::kSlotBodyField, sheetName);
}
