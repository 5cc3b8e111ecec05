// The key table and its defaults.
#include "platform/input/KeyTable.h"

const KeyTableArray& DefaultKeyTable() {
  static constexpr KeyTableArray kDefaults{{
      {38, kAssignHatUp},    // up arrow
      {40, kAssignHatDown},  // down arrow
      {37, kAssignHatLeft},  // left arrow
      {39, kAssignHatRight}, // right arrow
      {'S', 3},
      {'C', 0},
      {'X', 1},
      {'Z', 2},
      {'A', 4},
      {'D', 5},
      {' ', 6},
      {13, 7},  // Enter
      {'Q', 10},
      {'E', 11},
      {'O', 8},
      {'P', 9},
  }};
  return kDefaults;
}

KeyTableArray& KeyTable() {
  static KeyTableArray table = DefaultKeyTable();
  return table;
}
