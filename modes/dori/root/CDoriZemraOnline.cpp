// CDoriZemra: the game packets the root sends about the own hero and the quest in online versus play.
#include "modes/dori/root/CDoriZemra.h"

void CDoriZemra::SendTimeSync(int) {}
void CDoriZemra::SendHostTimeOnFlag() {}
void CDoriZemra::SendEquipment() {}
void CDoriZemra::SendParamSync() {}
void CDoriZemra::SendTimeBack() {}
void CDoriZemra::SendFieldPosition(int, int) {}
void CDoriZemra::SendFieldMove(int, int, int, float, float, int, int, int) {}
void CDoriZemra::SendFieldHostile() {}
void CDoriZemra::SendFieldInvincible() {}
void CDoriZemra::SendInToTheBattle() {}
void CDoriZemra::RequestPermissionFight(int32_t, bool, int32_t, const uint8_t[kPlayerSlots]) {}
void CDoriZemra::SendPermissionFight(bool, int, int) {}
void CDoriZemra::SendTownState(int, int) {}
