// Sample item table of the hero mode: the five default parts, a few pieces of equipment per part, bag items and two rides.
#include <cstdint>

#include "tools/sample/SampleTree.h"
#include "tools/writers/ItemTableWriter.h"

namespace hgtools {
namespace {

constexpr int kRows = 256;
// Tile kinds a ground ride may enter (those of a hero on foot), and a flying
// one (the sea tiles 9 and 10 too).
constexpr int32_t kGroundMask = 0x51FC;
constexpr int32_t kFlyingMask = 0x57FC;

std::vector<uint8_t> ItemTable() {
  ItemTableWriter items(kRows);
  // Bag items: cure items carry the HP they restore where equipment has its look.
  items.Set(kSampleItemHerb, "Herb", 1).look = 30;
  items.Row(kSampleItemHerb).price = 10;
  items.Set(2, "Potion", 1).look = 80;
  items.Row(2).price = 40;
  items.Set(3, "Bomb", 9).price = 20;
  items.Set(4, "Lamp", 10).price = 15;
  items.Set(5, "OldKey", 8);
  // A flag item: owning it is what brings the companion along.
  items.Set(kSampleItemCompanion, "Companion", 0).look = kSampleCompanionObject;

  //                                           MAXHP ATK DEF WGT SPD HIT DODGE
  items.Equipment(32, "BronzeSword", 5, 1, 50, {0, 6, 0, 3, 0, 2, 0});
  items.Equipment(33, "IronSword", 5, 2, 120, {0, 12, 0, 6, 0, 5, 0});
  items.Equipment(34, "FlameSword", 5, 3, 300, {0, 15, 0, 7, 0, 5, 0}).attribute = 1;
  items.Equipment(kSampleItemWoodenStick, "WoodenStick", 5, 0, 0, {0, 2, 0, 1, 0, 0, 0});

  items.Equipment(96, "LeatherCap", 2, 1, 30, {0, 0, 2, 1, 0, 0, 0});
  items.Equipment(97, "IronHelm", 2, 2, 90, {0, 0, 5, 3, 0, 0, 0});
  items.Equipment(98, "WingHelm", 2, 3, 250, {0, 0, 4, 1, 2, 0, 0});
  items.Equipment(kSampleItemBandana, "Bandana", 2, 0, 0, {0, 0, 1, 0, 0, 0, 0});

  items.Equipment(128, "LeatherArmor", 3, 1, 40, {0, 0, 4, 2, 0, 0, 0});
  items.Equipment(129, "ChainMail", 3, 2, 140, {0, 0, 9, 6, 0, 0, 0});
  items.Equipment(130, "SilverMail", 3, 3, 320, {10, 0, 12, 4, 0, 0, 0});
  items.Equipment(kSampleItemClothes, "Clothes", 3, 0, 0, {0, 0, 1, 1, 0, 0, 0});

  // Two boots of the same SPEED: the lighter pair is the better choice.
  items.Equipment(160, "LeatherBoots", 4, 1, 30, {0, 0, 0, 2, 3, 0, 0});
  items.Equipment(161, "IronBoots", 4, 2, 80, {0, 0, 2, 5, 3, 0, 0});
  items.Equipment(162, "WingBoots", 4, 3, 260, {0, 0, 0, 1, 6, 0, 0});
  items.Equipment(kSampleItemSandals, "Sandals", 4, 0, 0, {0, 0, 0, 0, 1, 0, 0});

  items.Equipment(192, "WoodShield", 6, 1, 30, {0, 0, 2, 2, 0, 0, 2});
  items.Equipment(193, "IronShield", 6, 2, 100, {0, 0, 5, 4, 0, 0, 3});
  items.Equipment(194, "MirrorShield", 6, 3, 280, {0, 0, 4, 2, 0, 0, 8}).attribute = 2;
  items.Equipment(kSampleItemPotLid, "PotLid", 6, 0, 0, {0, 0, 1, 1, 0, 0, 1});

  // Rides: the item value is the tile mask of the mount; look 3 is the large one.
  items.Equipment(224, "Horse", 7, 1, 200, {0, 0, 0, 0, 4, 0, 0}).value = kGroundMask;
  DoriItemRow& dragon = items.Equipment(225, "Dragon", 7, 3, 900, {0, 0, 0, 0, 8, 0, 0});
  dragon.value = kFlyingMask;
  dragon.flying = 1;

  // The crest whose equipping unlocks an achievement.
  items.Equipment(234, "HeroCrest", 2, 3, 0, {20, 5, 5, 0, 0, 0, 0});
  return items.Bytes();
}

}  // namespace

void BuildSampleItems(SampleTree& tree) { tree.AddGlobalTable("Item.dat", ItemTable()); }

}  // namespace hgtools
