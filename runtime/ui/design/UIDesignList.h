// The UI managers of the design list's rows, held beside the list table in row order.
#pragma once

class CUIManager;

namespace UIDesignList {

// Rows of the loaded design list (0 before Global::LoadUIDesignList and after its release).
int Count();
// The manager of row i, or null for a row without one.
CUIManager* Manager(int row);

// Every manager in list order, skipping rows without one.
template <class Fn>
void ForEachManager(Fn&& fn) {
  for (int row = 0; row < Count(); ++row) {
    if (CUIManager* manager = Manager(row); manager != nullptr) fn(*manager);
  }
}

}  // namespace UIDesignList
