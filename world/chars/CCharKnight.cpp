// CCharKnight: the knight in the hero quest: a little quicker steps, no equipment to change.
#include "world/chars/CCharKnight.h"

// Tunes the shared hero code of CCharDori for one kind: it passes kKnight up, stores the player
// number and overrides a few hooks that lean on base helpers.
CCharKnight::CCharKnight(CCscvTable* table, int32_t playerNumber) : CCharDori(table, kKnight) {
  playerIndex = playerNumber;
}

CCharKnight::~CCharKnight() = default;

void CCharKnight::AnimateSpecial() { StepModeWalkFrame(); }
void CCharKnight::UpdateExpGauge() { RunExpGauge(false); }

bool CCharKnight::EquipItem(int32_t item) { return TakeWithoutChange(item); }
bool CCharKnight::SetEquip(int, int32_t item) { return TakeWithoutChange(item); }

void CCharKnight::UpdateSpeedClass() {
  CCharDori::UpdateSpeedClass();
  // Scales what the base call has just set, so that call comes first: a moveA of 6 becomes 5.
  moveA /= 1.2f;
  moveB *= 1.1f;
}

float CCharKnight::GetWalkSpeed() { return 6.0f; }

int32_t CCharKnight::GetPortrait(Vec2* out, int) {
  return ModePortrait(out, "knight", {64.0f, 320.0f}, {40.0f, 388.0f});
}
