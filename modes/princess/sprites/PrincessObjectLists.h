// Moving a princess object's record between the lists of its set, each record naming the list it is in (the lists themselves are PrincessList).
#pragma once

#include <cstddef>
#include <cstdint>

#include "modes/princess/sets/PrincessObjectPool.h"

// Moves a record from the list it names to the newest end of the target
// list; one already there stays where it is, and a target outside the lists
// is ignored. False when nothing moved.
template <class T, size_t K>
bool MovePrincessObject(PrincessList<T> (&lists)[K], T* record, int32_t target) {
  if (record == nullptr || target < 0 || static_cast<size_t>(target) >= K || record->list == target) return false;
  if (record->list >= 0 && static_cast<size_t>(record->list) < K) lists[record->list].Unlink(record);
  lists[target].Append(record);
  record->list = target;
  return true;
}
