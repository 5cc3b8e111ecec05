// CCharPrincess: the princess in the hero quest: slow, her own action sets, no equipment to change.
#include "world/chars/CCharPrincess.h"

#include "world/chars/DoriPorts.h"

// Narrows the shared hero code of CCharDori to one slow kind. Repeat actions pass a pose check
// before reaching the base, the speed class is the base result rescaled, and both equip calls end
// in TakeWithoutChange. The robbed event hands a label to the quest root.
CCharPrincess::CCharPrincess(CCscvTable* table, int32_t playerNumber) : CCharDori(table, kPrincess) {
  playerIndex = playerNumber;
}

CCharPrincess::~CCharPrincess() = default;

void CCharPrincess::ActRepeat(int recordIndex, DoriBattleObject* object, DoriBattleObject* other,
                              DoriBattlePort* battle, int slot) {
  if (LacksRepeatPose()) return;
  CCharDori::ActRepeat(recordIndex, object, other, battle, slot);
}

void CCharPrincess::AnimateSpecial() { StepModeWalkFrame(); }
void CCharPrincess::UpdateExpGauge() { RunExpGauge(false); }
void CCharPrincess::SetActionTable(CCscvTable* table) { AttachModeActions(table, 184, 1023); }

bool CCharPrincess::EquipItem(int32_t item) { return TakeWithoutChange(item); }
bool CCharPrincess::SetEquip(int, int32_t item) { return TakeWithoutChange(item); }

void CCharPrincess::UpdateSpeedClass() {
  CCharDori::UpdateSpeedClass();
  // Works on the values the base call has just left: moveA 6 becomes 2 and moveB 10 becomes 15.
  moveA /= 3.0f;
  moveB *= 1.5f;
}

float CCharPrincess::GetWalkSpeed() { return 4.0f; }
int32_t CCharPrincess::GetMarkOffsetX() { return 42; }
int32_t CCharPrincess::GetMarkOffsetY() { return 64; }

void CCharPrincess::StartRobbedEvent() {
  // Find may return null; then no label is started.
  if (DoriQuestRoot* root = DoriQuestRoot::Find()) root->StartLabel("OUJO_MIGURUMI_HAG");
}

int32_t CCharPrincess::GetPortrait(Vec2* out, int) {
  return ModePortrait(out, "pcess", {94.0f, 464.0f}, {72.0f, 432.0f});
}
