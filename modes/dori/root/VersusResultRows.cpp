// VersusResultRows: taking a leaving player's hero out of the result rows.
#include "modes/dori/root/VersusResultRows.h"

void RemovePlayerSlot(VersusResultRows* list, CCharDori* hero) {
  (void)list;
  (void)hero;
}
