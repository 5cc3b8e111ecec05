// VersusResultRows: taking a leaving player's hero out of the result rows.
#include "modes/dori/root/VersusResultRows.h"

namespace {

int FirstUsedRow(const VersusResultRows& list) {
  for (int row = 0; row < VersusResultRows::kRows; ++row) {
    if (list.heroes[row] != nullptr) return row;
  }
  return VersusResultRows::kRows;
}

}  // namespace

// The cursor must end on a row that still holds a hero: the rows are not
// packed, so a cursor simply pulled below the count could rest on the gap the
// leaver left, and with nobody left it would go to -1. It moves to the next
// used row after it, else the last used row before it, and stays 0 when
// every row is empty.
void RemovePlayerSlot(VersusResultRows* list, CCharDori* hero) {
  if (list == nullptr || hero == nullptr) return;
  bool removed = false;
  for (int row = 0; row < VersusResultRows::kRows; ++row) {
    if (list->heroes[row] != hero) continue;
    list->heroes[row] = nullptr;
    list->steamIds[row] = 0;
    removed = true;
  }
  if (!removed) return;
  if (list->count > 0) --list->count;
  list->firstUsed = FirstUsedRow(*list);
  if (list->firstUsed == VersusResultRows::kRows) {
    list->cursor = 0;
    return;
  }
  int cursor = list->cursor < 0 ? 0 : list->cursor;
  if (cursor >= VersusResultRows::kRows || list->heroes[cursor] == nullptr) {
    int next = cursor + 1;
    while (next < VersusResultRows::kRows && list->heroes[next] == nullptr) ++next;
    if (next < VersusResultRows::kRows) {
      cursor = next;
    } else {
      int before = cursor >= VersusResultRows::kRows ? VersusResultRows::kRows - 1 : cursor - 1;
      while (before >= 0 && list->heroes[before] == nullptr) --before;
      cursor = before;
    }
  }
  list->cursor = cursor;
}
