// CCharSatan: the evil lord in the hero quest: slow on foot, wears nothing but a mount.
#include "world/chars/CCharSatan.h"

#include "world/chars/DoriPorts.h"

// Fits the shared hero code of CCharDori to a kind that can equip only a ride. EquipItem turns an
// item kind into a part number and hands it to SetEquip, which refuses parts other than kPartRide.
// The ride's look then decides in UpdateSpeedClass whether the base speeds stay or are rescaled.
CCharSatan::CCharSatan(CCscvTable* table, int32_t playerNumber) : CCharDori(table, kEvilLord) {
  playerIndex = playerNumber;
}

CCharSatan::~CCharSatan() = default;

void CCharSatan::ActRepeat(int recordIndex, DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle,
                           int slot) {
  if (LacksRepeatPose()) return;
  CCharDori::ActRepeat(recordIndex, object, other, battle, slot);
}

void CCharSatan::AnimateSpecial() { StepModeWalkFrame(); }
void CCharSatan::UpdateExpGauge() { RunExpGauge(false); }
void CCharSatan::SetActionTable(CCscvTable* table) { AttachModeActions(table, 189, 1028); }

bool CCharSatan::EquipItem(int32_t item) {
  const DoriItemRow* row = ItemRow(item);
  if (row == nullptr || !IsEquipKind(row->kind)) return false;
  // The part number is the distance from the first equip kind, so the next kind gives part 1.
  return SetEquip(row->kind - kItemKindFirstEquip, item);
}

bool CCharSatan::SetEquip(int part, int32_t item) {
  if (part != kPartRide) return false;
  // A negative item takes the ride off, which counts as success and needs no item row.
  if (item < 0) {
    SetEmptyRide();
    return true;
  }
  const DoriItemRow* row = ItemRow(item);
  if (row == nullptr || !IsEquipKind(row->kind)) return false;
  return CCharDori::SetEquip(kPartRide, item);
}

void CCharSatan::UpdateSpeedClass() {
  CCharDori::UpdateSpeedClass();
  // A ride with a nonzero look keeps the base speeds; without one, moveA 6 becomes 2.
  if (parts[kPartRide].look != 0) return;
  moveA /= 3.0f;
  moveB *= 1.5f;
}

float CCharSatan::GetWalkSpeed() { return 4.0f; }

void CCharSatan::StartRobbedEvent() {
  if (DoriQuestRoot* root = DoriQuestRoot::Find()) root->StartLabel("MAO_MIGURUMI_HAG");
}

int32_t CCharSatan::GetPortrait(Vec2* out, int) { return ModePortrait(out, "satan", {60.0f, 324.0f}, {40.0f, 388.0f}); }
