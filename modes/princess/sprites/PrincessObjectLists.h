// The intrusive two-way lists every princess object set keeps its fixed records in: oldest to newest, each record naming the list it is in.
#pragma once

#include <cstddef>
#include <cstdint>

// A record type T carries `T* older`, `T* newer` and `int32_t list`.
template <class T>
struct PrincessObjectList {
  T* oldest = nullptr;
  T* newest = nullptr;
  int32_t count = 0;

  void Append(T* record) {
    record->older = newest;
    record->newer = nullptr;
    if (newest != nullptr) newest->newer = record;
    else oldest = record;
    newest = record;
    ++count;
  }
  void Unlink(T* record) {
    if (record->older != nullptr) record->older->newer = record->newer;
    else oldest = record->newer;
    if (record->newer != nullptr) record->newer->older = record->older;
    else newest = record->older;
    record->older = record->newer = nullptr;
    --count;
  }
};

// Moves a record from the list it names to the newest end of the target
// list; one already there stays where it is, and a target outside the lists
// is ignored. False when nothing moved.
template <class T, size_t K>
bool MovePrincessObject(PrincessObjectList<T> (&lists)[K], T* record, int32_t target) {
  if (record == nullptr || target < 0 || static_cast<size_t>(target) >= K || record->list == target) return false;
  if (record->list >= 0 && static_cast<size_t>(record->list) < K) lists[record->list].Unlink(record);
  lists[target].Append(record);
  record->list = target;
  return true;
}
