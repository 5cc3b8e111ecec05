// The root's part of a stage's end: the clear marks, the saved gold total and the hero made ready for the next stage.
#include <algorithm>
#include <cstdint>

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "world/chars/CCharDori.h"

namespace {

constexpr int64_t kGoldTotalCap = 99999999;

}  // namespace

bool CDoriZemra::MarkStageCleared() {
  Global* global = Global::Existing();
  if (global == nullptr) return false;
  SaveData& save = global->Progress();
  const int32_t stage = CurrentStage();
  // The first of these stages sets bit 0, the next id bit 1. This comes before the range check, so
  // it is recorded even for ids without a save entry.
  if (stage >= kEvilLordStage && stage <= kKnightStage) save.finalStagesReached |= 1 << (stage - kEvilLordStage);
  if (stage < 0 || stage >= SaveData::kHeroStages) return false;
  int16_t& mark = save.hard_mode != 0 ? save.stages[stage].hardClear : save.stages[stage].normalClear;
  // True means the stage was already cleared in this difficulty; a first clear sets the mark and
  // returns false.
  if (mark != 0) return true;
  mark = -1;
  return false;
}

void CDoriZemra::ResetHeroAfterResult() {
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return;
  ResetHeroForStage(hero);
  for (int slot = 0; slot < CCharDori::kPocketSize; ++slot) hero->SetHeldItemByIndex(slot, -1);
}

void CDoriZemra::AddGoldTotal(int64_t gold) {
  Global* global = Global::Existing();
  if (global == nullptr) return;
  uint64_t& total = global->Progress().cappedTotal;
  // A total of 99999990 raised by 20 stops at 99999999, and a loss larger than the total stops at
  // 0.
  const int64_t raised = std::clamp<int64_t>(static_cast<int64_t>(total) + gold, 0, kGoldTotalCap);
  total = static_cast<uint64_t>(raised);
}
