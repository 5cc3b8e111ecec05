// Fuzzes the character tables: object rows set up as characters whose action programs run in all three slots against a
// battle.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/world/chars/FakeDoriPorts.h"
#include "tools/writers/ActionPatternWriter.h"
#include "tools/writers/ObjectTableWriter.h"
#include "world/effect/EffectPool.h"

namespace {

// Caps how many object rows become characters. The battle's object array has this same size, so
// the set-up loop must keep stopping here whatever row count the payload gives.
constexpr int kMaxCharacters = 4;
constexpr int kFrames = 24;

// The input: a 4-byte little-endian length n, n bytes of object-table
// payload, then the action-pattern payload.
std::vector<uint8_t> Join(const std::vector<uint8_t>& objects, const std::vector<uint8_t>& actions) {
  // Low byte first, so 300 bytes of objects give 2C 01 00 00. The target copies these four bytes
  // straight into a uint32_t, which matches on a little-endian host.
  std::vector<uint8_t> bytes(4);
  const auto n = static_cast<uint32_t>(objects.size());
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
  bytes.insert(bytes.end(), objects.begin(), objects.end());
  bytes.insert(bytes.end(), actions.begin(), actions.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  using hgtools::ActionPatternWriter;
  using hgtools::ObjectTableWriter;
  // One record of every type, each going on to the next and running the one after as its sub-action.
  ActionPatternWriter actions;
  // The modulo closes the chain: record 11 names 12 and 0, and record 12 names 0 and 1, so each
  // link stays within these thirteen records.
  for (int32_t type = 0; type <= 12; ++type) {
    ActionRecord record = ActionPatternWriter::Record(type, type == 10 ? "ATK_HP" : "%s!", type);
    for (int i = 0; i < 9; ++i) record.p[i] = i == 5 ? 1 : 2;
    record.p[0] = type == 1 ? 5 : 100;
    record.p[6] = (type + 1) % 13;
    record.p[7] = (type + 2) % 13;
    record.p[8] = (type + 1) % 13;
    record.flags = type % 4;
    actions.Add(record);
  }
  // Record 20 names itself in the field that holds the sub-action above, so the seed includes a
  // program that refers back to itself. Each object row below puts it in slot 1.
  ActionRecord self = ActionPatternWriter::Record(20, "self", 6);
  self.p[0] = 0;
  self.p[7] = 20;
  actions.Add(self);
  ObjectTableWriter objects;
  for (int32_t i = 0; i < 3; ++i) {
    OBJECT_TBL row = ObjectTableWriter::Row(i + 1, "Monster", 5);
    row.cellX = 40 * i;
    row.cellUnit = i;
    row.animStyle = i * 2;
    row.attribute = 30 + i;
    row.actions[0] = i;
    row.actions[1] = 20;
    row.actions[2] = 4 + i;
    objects.Add(row);
  }
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("program", Join(objects.Bytes(), actions.Bytes()));
  seeds.emplace_back("empty", Join(ObjectTableWriter().Bytes(), ActionPatternWriter().Bytes()));
  return seeds;
}

// The game state the programs reach: scene layers with the quest root, flags,
// a draw manager without a texture manager, and the effect pool.
struct World {
  Global* global = Global::GetInstance();
  charstest::FakeQuestRoot* root = nullptr;
  CGameTimer timer{60};
  World() {
    global->drawMgr = new CDrawMgr();
    global->eventFlags = new FlagSet();
    root = charstest::InstallQuestRoot(*global);
    root->state.questTimer = &timer;
    EffectRecreateSprites();
  }
};

// Built on the first call and never deleted, so the timer pointer given to the quest root stays
// valid across inputs.
World& Shared() {
  static World* world = new World();
  return *world;
}

void Hold(CCscvTable& table, std::span<const uint8_t> payload) {
  hgtools::ContainerWriter list;
  list.Add("fuzz", "", payload).Add("end", "", "x");
  table.Storage().Assign(list.Bytes());
  table.Load("Fuzz.dat");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Shared();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t n = 0;
  std::memcpy(&n, data, 4);
  const std::span<const uint8_t> rest(data + 4, size - 4);
  // A length beyond the input is clamped: with 20 bytes and n = 4000, the objects take all 16
  // remaining bytes and the action payload is empty.
  const size_t objectSize = n < rest.size() ? n : rest.size();

  World& world = Shared();
  // The world is shared between inputs, so flags, online state and timer are set anew. Both values
  // come from the size alone, which keeps a replay identical: 1000 bytes give offline and 37000 %
  // 30000 = 7000.
  world.root->state.online = (size & 1) != 0;
  world.global->eventFlags->Clear();
  world.timer.SetRemain(static_cast<int>(size * 37 % 30000));
  // Declared before the characters, which are given pointers into both tables, so the tables are
  // destroyed after them.
  CCscvTable objects;
  CCscvTable actions;
  Hold(objects, rest.first(objectSize));
  Hold(actions, rest.subspan(objectSize));
  objects.CheckRecordSize(sizeof(OBJECT_TBL), "OBJECT_TBL", "Fuzz.dat");

  int32_t rowCount = 0;
  const OBJECT_TBL* rows = ObjectRows(&objects, &rowCount);
  charstest::FakeBattle battle;
  for (int32_t key = 0; key < 4; ++key) battle.AddEntry(key);
  charstest::FakeBuffHero hero;
  battle.player.character = &hero;
  world.root->ownHeroCharacter = &hero;

  std::vector<std::unique_ptr<CGeneralChar>> characters;
  // Sized once and never grown, so the element addresses handed to the action programs stay put.
  // Each entry borrows its character; the vector above owns it.
  std::vector<DoriBattleObject> objectsInBattle(kMaxCharacters);
  for (int32_t i = 0; i < rowCount && i < kMaxCharacters; ++i) {
    auto character = std::make_unique<CGeneralChar>();
    character->Init(0, 0x7D000000u, &rows[i], &actions);
    objectsInBattle[i].inUse = true;
    objectsInBattle[i].character = character.get();
    objectsInBattle[i].status[kStatSide] = 1 + i % 2;
    objectsInBattle[i].x = static_cast<float>(i * 40);
    characters.push_back(std::move(character));
  }
  // Any requested id yields the first character, or null when the table gave no rows.
  battle.makeCharacter = [&](int32_t) { return characters.empty() ? nullptr : characters[0].get(); };
  uint32_t sum = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (size_t i = 0; i < characters.size(); ++i) {
      CGeneralChar& character = *characters[i];
      for (int slot = 0; slot < CGeneralChar::kActionSlots; ++slot) {
        sum += static_cast<uint32_t>(character.RunActionSlot(&objectsInBattle[i], &battle.player, &battle, slot));
      }
      character.Update();
      character.Place();
      character.DrawShadowHere();
    }
    // Flushed once per frame, after every character has run its three slots and drawn its shadow.
    world.global->drawMgr->Flush();
  }
  // The effect pool outlives this input, so its effects are cleared before the next one.
  EffectClearAll();
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
