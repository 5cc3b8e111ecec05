// ObtainDoriItem: the one rule for giving the hero an item, shared by shops, pick-ups and events.
#pragma once

#include <cstdint>

class CCharDori;
class CCscvTable;

// What became of the item; the givers turn these into their own messages.
enum ObtainResult : int {
  kObtainNoSuchItem = -1,  // no such row, or its obtained flag lies outside the flag set
  kObtainFlagged = 0,      // a flag or key item (now marked obtained), or a kind with nothing more to it
  kObtainPocketed = 1,     // a hand item, now in the hero's hand (the first pocket entry)
  kObtainRide = 2,         // a ride, obtained and put on
  kObtainEquipped = 3,     // equipment, obtained and put on
  kObtainNoGold = 4,       // the gold offered does not cover the price; nothing changed
  kObtainOwned = 5,        // obtained before; nothing changed
  kObtainHeld = 6,         // the hand holds this very item already (the price is paid)
};

// The game flag marking item i as obtained.
constexpr int kItemObtainedFlagBase = 200;

// Gives item `itemIndex` of the item table to the hero. With a gold counter
// the price is taken from it; without one the item is free. Hand items
// (kinds 1, 9, 10) go to the hand; every other kind is marked obtained
// (flag 200 + index, and in the hero quest also in the items ever obtained),
// equipment and rides are put on, key items record their ghost event.
int ObtainDoriItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero);
