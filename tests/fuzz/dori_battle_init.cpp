// Fuzzes a hero battle's start: encounter, monster-team and object tables from the input, a team picked from an encounter row, the battle started and run a few frames.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/EncounterRecords.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/ObjectTableWriter.h"

namespace {

// Input: the encounter index (int32), the terrain (uint16), the lengths of
// the monster-team and the object table payloads (uint16 each), those two
// payloads, then the encounter table payload.
struct Header {
  int32_t encounter;
  uint16_t terrain;
  uint16_t teamBytes;
  uint16_t objectBytes;
};
// The four fields take 4 + 2 + 2 + 2 = 10 bytes, but the struct is padded to 12 for its int32, so
// the fields are copied one at a time and sizeof Header is not used.
constexpr size_t kHeaderBytes = 10;
constexpr int kFrames = 8;

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// The two lengths are stored in 16 bits, so the team and object payloads must each stay below
// 65536 bytes. The encounter payload needs no length because it takes whatever is left.
std::vector<uint8_t> Input(int32_t encounter, uint16_t terrain, const std::vector<uint8_t>& teams,
                           const std::vector<uint8_t>& objects, const std::vector<uint8_t>& encounters) {
  std::vector<uint8_t> out;
  const auto teamBytes = static_cast<uint16_t>(teams.size());
  const auto objectBytes = static_cast<uint16_t>(objects.size());
  Append(out, &encounter, sizeof encounter);
  Append(out, &terrain, sizeof terrain);
  Append(out, &teamBytes, sizeof teamBytes);
  Append(out, &objectBytes, sizeof objectBytes);
  out.insert(out.end(), teams.begin(), teams.end());
  out.insert(out.end(), objects.begin(), objects.end());
  out.insert(out.end(), encounters.begin(), encounters.end());
  return out;
}

fuzzseeds::Seeds MakeSeeds() {
  hgtools::ObjectTableWriter objects;
  OBJECT_TBL slime = hgtools::ObjectTableWriter::Row(10, "slime");
  slime.hp = 5;
  slime.speed = 3;
  OBJECT_TBL boss = hgtools::ObjectTableWriter::Row(11, "boss");
  boss.category = 2;
  boss.cellUnit = 4;
  boss.hp = 40;
  // Id 10 is added twice, so lookups by id also meet a duplicate row.
  objects.Add(slime).Add(boss).Add(slime);
  hgtools::MonsterTeamWriter teams;
  teams.Add({});
  // The ids are those of the object rows above, 10 for the slime and 11 for the boss, set between
  // entries of -1.
  teams.Add({-1, -1, -1, 10, -1, -1, -1, 11});
  teams.Add({10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
  hgtools::EncounterTableWriter encounters;
  encounters.Add({1, 2});
  encounters.Add({-1});
  // Encounter entries are row numbers in the team table, here 0 to 2.
  encounters.Add({0, 1, 2, 1, 2, 1, 2, 0});

  fuzzseeds::Seeds seeds;
  seeds.emplace_back("two-places", Input(0, 0, teams.Bytes(), objects.Bytes(), encounters.Bytes()));
  seeds.emplace_back("no-team", Input(1, 2, teams.Bytes(), objects.Bytes(), encounters.Bytes()));
  seeds.emplace_back("lone-terrain", Input(2, 9, teams.Bytes(), objects.Bytes(), encounters.Bytes()));
  seeds.emplace_back("bad-index", Input(-5, 1, teams.Bytes(), objects.Bytes(), encounters.Bytes()));
  return seeds;
}

CDoriZemra* g_root = nullptr;

// The table outlives each input, so the previous payload is released before the new one is put in.
// The answer of LoadChecked is ignored on purpose of coverage: the battle is started even when a
// table was refused.
void Hold(CCscvTable& table, const uint8_t* data, size_t size, uint32_t recordSize, const char* tag) {
  table.Release();
  fuzzseeds::HoldPayload(table, data, size);
  table.LoadChecked("Fuzz.dat", recordSize, tag);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(kDoriBattleSceneId);
  g_root->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  Header header{};
  std::memcpy(&header.encounter, data, 4);
  std::memcpy(&header.terrain, data + 4, 2);
  std::memcpy(&header.teamBytes, data + 6, 2);
  std::memcpy(&header.objectBytes, data + 8, 2);
  size_t at = kHeaderBytes;
  // A stated length is cut to the bytes that remain. With 30 input bytes and a team length of 25,
  // the team table gets 20 and the other two tables get none.
  const size_t teamBytes = std::min<size_t>(header.teamBytes, size - at);
  Hold(g_root->tables[CDoriZemra::kMonsterTeamSlot], data + at, teamBytes, MONSTERTEAM_TBL::kRecordSize,
       MONSTERTEAM_TBL::kStructTag);
  at += teamBytes;
  const size_t objectBytes = std::min<size_t>(header.objectBytes, size - at);
  Hold(g_root->tables[CDoriZemra::kObjectSlot], data + at, objectBytes, sizeof(OBJECT_TBL), "OBJECT_TBL");
  at += objectBytes;
  Hold(g_root->tables[CDoriZemra::kEncounterSlot], data + at, size - at, ENCOUNT_TBL::kRecordSize,
       ENCOUNT_TBL::kStructTag);

  const int32_t team = g_root->PickMonsterTeam(header.encounter);
  auto battle = std::make_unique<CDoriBattle>();
  // The team goes in the low half and the terrain in the high half: team 2 on terrain 9 gives
  // 0x00090002. The mask keeps a negative team from spreading its sign bits over the terrain.
  battle->Init((team & 0xFFFF) | (int32_t{header.terrain} << 16), "fuzz");
  // The battle stops early once it has a result, so Update is not called on a decided battle.
  for (int frame = 0; frame < kFrames && battle->Result() == CDoriBattle::kUndecided; ++frame) battle->Update();
  // Whatever the tables held, every actor stands in the pool and the sums never go negative.
  for (int i = 0; i < CDoriBattle::kObjects; ++i) {
    const BattleActor& actor = battle->Actor(i);
    // Actor 0 is the one place that may be in use without a character.
    if (actor.inUse && actor.character == nullptr && i != 0) __builtin_trap();
  }
  if (battle->ExpSum() < 0 || battle->GoldSum() < 0) __builtin_trap();
  battle->Exit();
  return 0;
}
