// Sample characters of the hero mode's battles: the object table, their action programs and the monster sheet they are
// drawn from.
#include <cstdint>
#include <string>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ActionPatternWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSheetFolder = "yushaTex/chara";
constexpr const char* kSheetFile = "monster.bin";

// One picture of the sheet: its cell name ("%d_%d" of its pixel position),
// its size and its colours.
struct SheetCell {
  int x;
  int y;
  int size;
  uint32_t body;
  uint32_t eye;
};

// The slime's and the bat's two frames, the golem's two large frames, the
// chest, the spring and the shrine.
constexpr SheetCell kCells[] = {
    {0, 0, 32, 0xFF40C040u, 0xFF000000u},    {32, 0, 32, 0xFF30B030u, 0xFF000000u},
    {64, 0, 32, 0xFF604080u, 0xFFFF4040u},   {96, 0, 32, 0xFF503070u, 0xFFFF4040u},
    {0, 64, 64, 0xFF808070u, 0xFFFFC000u},   {64, 64, 64, 0xFF707060u, 0xFFFFC000u},
    {0, 128, 32, 0xFFA06020u, 0xFFFFE040u},  {32, 128, 32, 0xFF4080E0u, 0xFFFFFFFFu},
    {64, 128, 32, 0xFFE0E0E0u, 0xFFC0A000u},
};

// A figure on a clear background with two eyes, so a frame's look and its
// mirroring can be told apart.
std::vector<uint8_t> CellPng(const SheetCell& cell, uint32_t tint) {
  const int s = cell.size;
  ImageWriter picture(static_cast<uint32_t>(s), static_cast<uint32_t>(s), 0x00000000u);
  picture.Fill(s / 8, s / 4, s * 3 / 4, s * 3 / 4, cell.body ^ tint);
  picture.Fill(s / 4, s * 3 / 8, s / 8, s / 8, cell.eye);
  picture.Fill(s / 2, s * 3 / 8, s / 16, s / 8, cell.eye);
  return picture.Png();
}

ContainerWriter MonsterSheet(uint32_t tint) {
  ContainerWriter pack;
  for (const SheetCell& cell : kCells) {
    pack.Add(std::to_string(cell.x) + "_" + std::to_string(cell.y), "png", CellPng(cell, tint));
  }
  return pack;
}

// Action programs. Types: 0 repeat, 1 item pick-up, 2 message, 3 spawn,
// 6 timed effect, 9 flag branch, 10 proximity, 11 knock-back, 12 countdown.
std::vector<uint8_t> ActionPatterns() {
  using W = ActionPatternWriter;
  W table;
  ActionRecord idle = W::Record(100, "SlimeIdle", 0);
  idle.p[0] = 5;    // chance % once the wait is over
  idle.p[3] = 0;    // the counter starts at 0
  idle.p[4] = 60;   // a second's wait
  idle.p[6] = 100;  // start over, whether it hopped or not
  idle.p[7] = 100;
  table.Add(idle);

  ActionRecord swarm = W::Record(101, "BatSwarm", 0);
  swarm.p[0] = 30;
  swarm.p[1] = 2;  // another bat from the monster entry keyed 2
  swarm.p[2] = 5;  // a puff where it appears
  swarm.p[3] = 0;
  swarm.p[4] = 120;
  swarm.p[6] = 101;
  swarm.p[7] = 101;
  table.Add(swarm);

  ActionRecord touch = W::Record(200, "Touch", 6);
  touch.p[0] = 20;  // frames
  touch.p[1] = 5;   // the first effect
  touch.p[2] = 5;   // then every 10 frames
  touch.p[3] = 10;
  touch.flags = 2;  // the battle treats the touch as a hit
  table.Add(touch);

  ActionRecord defeat = W::Record(300, "%s was defeated!", 2);
  defeat.p[0] = 1;    // shown at once
  defeat.p[7] = 301;  // then the burst
  table.Add(defeat);

  ActionRecord burst = W::Record(301, "Burst", 3);
  burst.p[0] = 0;
  burst.p[3] = 7;  // smoke at the object
  table.Add(burst);

  ActionRecord treasure = W::Record(400, "TreasureChest", 1);
  treasure.p[0] = 10;  // more than 10 seconds left: the better find
  treasure.p[1] = 1;   // item 1 and progress flag 150
  treasure.p[2] = 150;
  treasure.p[5] = 0;  // else item 0 and no flag
  treasure.flags = 2;
  table.Add(treasure);

  ActionRecord spring = W::Record(500, "HP", 10);
  spring.p[0] = 5;  // heals 5
  spring.p[1] = 0;
  spring.p[2] = 96;  // within 96 pixels
  spring.p[3] = 60;  // once a second
  spring.p[4] = 5;
  spring.p[5] = 0;
  spring.p[8] = 500;
  table.Add(spring);

  ActionRecord shrine = W::Record(600, "ATK_DEF", 10);
  shrine.p[0] = 3;    // +3 attack and defence
  shrine.p[1] = 600;  // for ten seconds
  shrine.p[2] = 96;
  shrine.p[3] = 0;
  shrine.p[4] = 5;
  shrine.p[5] = 1;
  table.Add(shrine);

  ActionRecord quake = W::Record(700, "Quake", 11);
  quake.p[0] = 8;    // strength
  quake.p[1] = 270;  // upwards
  quake.p[2] = 160;
  quake.p[3] = 1;  // the player only
  quake.p[4] = 5;
  quake.p[5] = 5;
  quake.p[6] = 120;  // every two seconds
  quake.p[8] = 700;
  table.Add(quake);

  ActionRecord gate = W::Record(800, "SealCheck", 9);
  gate.p[0] = 150;  // the chest's progress flag
  gate.p[2] = 801;
  gate.p[4] = 802;
  table.Add(gate);

  ActionRecord blessing = W::Record(801, "Blessing", 12);
  blessing.p[0] = 10;  // ten more seconds on the countdown
  blessing.p[1] = 0;
  table.Add(blessing);

  ActionRecord waiting = W::Record(802, "Waiting", 0);
  waiting.p[0] = 100;
  waiting.p[3] = 0;
  waiting.p[4] = 60;
  waiting.p[6] = 800;  // look at the seal again every second
  table.Add(waiting);
  return table.Bytes();
}

std::vector<uint8_t> Objects() {
  using W = ObjectTableWriter;
  W table;
  OBJECT_TBL slime = W::Row(1, "Slime", kSampleMonsterSheetSlot);
  slime.exp = 3;
  slime.gold = 5;
  slime.hitLeft = slime.hitRight = 48;
  slime.hitUp = 96;
  slime.frameLength = 20;
  slime.actions[0] = 100;
  slime.actions[1] = 200;
  slime.actions[2] = 300;
  table.Add(slime);

  OBJECT_TBL bat = W::Row(2, "Bat", kSampleMonsterSheetSlot);
  bat.exp = 4;
  bat.gold = 3;
  bat.attribute = 2;
  bat.cellX = 64;
  bat.hitLeft = bat.hitRight = 40;
  bat.hitUp = 80;
  bat.animStyle = 2;  // bobs
  bat.frameLength = 8;
  bat.actions[0] = 101;
  bat.actions[1] = 200;
  bat.actions[2] = 300;
  table.Add(bat);

  OBJECT_TBL golem = W::Row(3, "Golem", kSampleMonsterSheetSlot);
  golem.exp = 20;
  golem.gold = 30;
  golem.hp = 60;
  golem.category = 2;  // a boss
  golem.attribute = 7;
  golem.cellY = 64;
  golem.cellUnit = 2;
  golem.hitLeft = golem.hitRight = 96;
  golem.hitUp = 192;
  golem.animStyle = 3;  // faces the other way
  golem.frameLength = 30;
  golem.actions[0] = 700;
  golem.actions[1] = 200;
  golem.actions[2] = 300;
  table.Add(golem);

  OBJECT_TBL chest = W::Row(4, "Chest", kSampleMonsterSheetSlot);
  chest.category = 5;  // a treasure
  chest.cellY = 128;
  chest.hitLeft = chest.hitRight = 64;
  chest.hitUp = 96;
  chest.animStyle = 1;  // a still picture
  chest.actions[1] = 400;
  table.Add(chest);

  OBJECT_TBL spring = W::Row(5, "Spring", kSampleMonsterSheetSlot);
  spring.category = 4;  // a silent object
  spring.cellX = 32;
  spring.cellY = 128;
  spring.animStyle = 1;
  spring.actions[0] = 500;
  table.Add(spring);

  OBJECT_TBL shrine = W::Row(6, "Shrine", kSampleMonsterSheetSlot);
  shrine.category = 4;
  shrine.cellX = 64;
  shrine.cellY = 128;
  shrine.animStyle = 1;
  shrine.actions[0] = 800;
  shrine.actions[1] = 600;
  table.Add(shrine);

  // The companion: the friend list brings it along once its item has been
  // owned; the item's look names this row, and its gold column is where it
  // starts in a battle (64 authored pixels, behind the hero).
  OBJECT_TBL companion = W::Row(kSampleCompanionObject, "Companion", kSampleMonsterSheetSlot);
  companion.hp = 12;
  companion.atk = 3;
  companion.def = 2;
  companion.speed = 2;
  companion.gold = 64;
  companion.cellX = 96;
  companion.cellY = 128;
  table.Add(companion);
  return table.Bytes();
}

}  // namespace

void AddSampleCharacterSheetRows(TableWriter& list) {
  TEX_LIST row{};
  row.slotAndFlags = static_cast<int32_t>(kSampleMonsterSheetSlot | TEX_LIST::kPackedBit);
  SetText(row.folder, std::string("res/texture/") + kSheetFolder);
  SetText(row.file, kSheetFile);
  list.AddRecord(row);
}

void BuildSampleCharacters(SampleTree& tree) {
  struct Look {
    const char* folder;
    uint32_t tint;
  };
  for (const Look& look : {Look{"texture", 0x000000u}, Look{"classic", 0x00303030u}}) {
    tree.AddFile(std::string("res/") + look.folder + "/" + kSheetFolder + "/" + kSheetFile,
                 MonsterSheet(look.tint).Bytes());
  }
  tree.AddGlobalTable(kObjectTableFile, Objects());
  tree.AddGlobalTable(kActionPatternFile, ActionPatterns());
}

}  // namespace hgtools
