// Fuzzes unit tables: loading with each mode's name tables, the lookups over every record, and the records spawned, moved, collided and drawn by an action engine on a small walled map.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Limits the records taken from one reader, not the actors, since a record can also spawn its
// linked unit. With three name tables, one input spawns from at most 144 records and runs at most
// 18 steps.
constexpr int kMaxSpawns = 48;
constexpr int kSteps = 6;

fuzzseeds::Seeds MakeSeeds() {
  using hgtools::UnitTableWriter;
  fuzzseeds::Seeds seeds;
  // "Fort" and "Turret" share id 5, so lookups by id meet a duplicate from the start. "Ghost" adds
  // a unit with an empty box and texture -1.
  seeds.emplace_back(
      "army",
      UnitTableWriter()
          .Add({.id = 0, .name = "Lord", .kind = 1, .hitNames = "ENEMY|TRAP", .terrainNames = "WALL|WATER",
                .maxHp = 50, .stats = {3, 1, 2.5f, 1, 64, 16}, .texture = 70, .cellSize = 32, .shadow = 1,
                .frameCount = 4, .box = {10, 8, 40}})
          .Add({.id = 5, .name = "Fort", .kind = 13, .hitNames = "PLAYER", .terrainNames = "WALL", .maxHp = 30,
                .texture = 70, .cellSize = 32, .animMode = 2, .frameCount = 4, .noDirection = 1, .box = {16, 12, 48}})
          .Add({.id = 5, .name = "Turret", .category = 10, .kind = 16, .hitNames = "PLAYER", .maxHp = 9,
                .texture = 70, .cellSize = 32, .height = 32.0f, .frameCount = 2, .box = {8, 8, 16}})
          .Add({.id = 7, .name = "Shot", .kind = 15, .hitNames = "PLAYER", .terrainNames = "WALL", .maxHp = 1,
                .stats = {1, 0, -4.0f, 0, 0, 0}, .texture = 70, .cellSize = 16, .animMode = 1, .frameCount = 2,
                .box = {4, 4, 8}})
          .Add({.id = 9, .name = "Ghost", .kind = 40, .maxHp = 3, .texture = -1, .box = {}})
          .Bytes());
  seeds.emplace_back("princess", UnitTableWriter()
                                     .Add({.id = 1, .name = "Princess", .kind = 3, .terrainNames = "SWAMP|GODDESS",
                                           .secondNames = "MOVE", .maxHp = 5, .texture = 1, .box = {8, 8, 8}})
                                     .Bytes());
  seeds.emplace_back("empty", UnitTableWriter().Bytes());
  return seeds;
}

// A 6 x 5 map of 32-pixel tiles: walls round the edge, water, and collision
// values past the 32 mask bits.
std::vector<uint8_t> SmallMap() {
  hgtools::TileMapWriter map(6, 5);
  for (int x = 0; x < 6; ++x) map.Set(CMapChip::kCollision, x, 0, 1).Set(CMapChip::kCollision, x, 4, 1);
  // Runs after the top and bottom rows are set, so the right-hand corners change from 1 to 33.
  // That value is past the 32 mask bits, as is the 255 set below.
  for (int y = 0; y < 5; ++y) map.Set(CMapChip::kCollision, 0, y, 1).Set(CMapChip::kCollision, 5, y, 33);
  map.Set(CMapChip::kCollision, 2, 2, 9).Set(CMapChip::kCollision, 3, 2, 255);
  return map.Bytes();
}

struct World {
  hgtools::ScratchGameFolder folder;
  CMapChip map;
  CToviActionEngine engine;
  // The map file has to be written before Load can read it, and Init sets the style first. The
  // engine gets the map later, in Run's call to Setup.
  World() {
    Global::GetInstance()->drawMgr = new CDrawMgr();
    folder.Write("res/small.smp", SmallMap());
    map.Init(CMapChip::kStyleBattle);
    map.Load("res/small.smp", 32, 32, CMapChip::kEvilLord, 22, 23);
    // Adds 1 damage, or 2 when the lowest bit of the hitter's hitMask is set. Nothing is added
    // from 1000 on, so hits raise the total to 1001 at most, from 999 plus 2.
    engine.onHit = [](CToviActionEngine*, ActionActor* actor, ActionActor* other, int) {
      if (other->pendingDamage < 1000) other->pendingDamage += (actor->hitMask & 1) + 1;
      return 0;
    };
    engine.onDeath = [](CToviActionEngine*, ActionActor* actor, ActionActor*, int) {
      actor->active = 0;
      return 0;
    };
  }
};

// Made on the first call and kept for the life of the process, so the map is written and loaded
// once, not for each input.
World& Shared() {
  static World* world = new World();
  return *world;
}

// Spawns and runs the records of a loaded reader.
uint32_t Run(const CUnitTblReader& reader) {
  World& world = Shared();
  CToviActionEngine& engine = world.engine;
  // The owner and map are the same for each input, so a failed Setup cannot be blamed on the
  // fuzzed bytes and traps.
  if (!engine.Setup(CToviActionEngine::kEvilLordOwner, &world.map)) __builtin_trap();
  uint32_t sum = 0;
  const int count = reader.GetCount();
  for (int i = 0; i < count && i < kMaxSpawns; ++i) {
    const UnitRecord* record = reader.GetRecord(i);
    // Spreads x over -30 to 229 and y over -20 to 179, while the map covers 192 x 160 pixels, so
    // some units start outside it. Record 6, for example, lands at 192, 98, just past the right
    // edge.
    const float x = static_cast<float>((i * 37) % 260) - 30.0f;
    const float y = static_cast<float>((i * 53) % 200) - 20.0f;
    ActionActor* actor = engine.Spawn(record, x, y, record->param8, i % 5);
    // A refused spawn also skips the record's linked unit.
    if (actor == nullptr) continue;
    const float speed = record->actorParams.stat3;
    // The signs vary with the index, so for a nonzero speed any six records in a row cover all
    // four diagonal directions. Record 0 gets speed and half speed, record 1 gets both negated.
    actor->positionNode->SetSpeed(i % 3 == 0 ? speed : -speed, i % 2 == 0 ? speed * 0.5f : -speed);
    if (i % 4 == 1) {
      actor->jumping = 1;
      actor->verticalSpeed = record->param9;
      actor->gravity = 0.9f;
    }
    // Records 3, 10, 17 and so on have their flags replaced, not extended; the others keep what
    // Spawn gave them.
    actor->kindFlags = i % 7 == 3 ? ActionActor::kDiesOnWall : actor->kindFlags;
    // A unit anchored on its own id would fill every slot (bounded, but slow to fuzz).
    if (record->linkedUnitId != record->id) engine.SpawnAt(record, record->linkedUnitId, 4.0f, -4.0f);
  }
  for (int step = 0; step < kSteps; ++step) {
    // Step gets 1 and 2 in turn, 9 in total over the six steps.
    engine.Step(1 + step % 2);
    engine.Draw();
    Global::GetInstance()->drawMgr->Flush();
  }
  engine.DrawMinimap();
  engine.DrawMinimapDot(0xFFFFFFFFu, 2.0f, 50.0f, 60.0f);
  // Has room for the engine's full number of actors, so a search that finds them all still fits.
  // The search is centred on the middle of the map.
  ActionActor* found[CToviActionEngine::kMaxActors];
  sum += static_cast<uint32_t>(engine.FindInRadius({96.0f, 80.0f}, 64.0f, found));
  sum += engine.SpawnCount();
  // The engine is shared but the reader belongs to one pass of the caller's loop, so the actors
  // are released while the records they were spawned from still exist.
  engine.Release();
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  // Builds the world up front, so its cost does not fall on the first input.
  Shared();
  return 0;
}

// The input is a "UNIT_TBL" table payload, found as the global dictionary's "Units".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("Units", "", std::span(data, size)).Bytes());
  uint32_t sum = 0;
  // The same payload is loaded once per mode, each time into a new reader, so no records carry
  // over from one set of names to the next.
  for (const UnitNameTables* names : {&EvilLordUnitNames(), &KnightUnitNames(), &PrincessUnitNames()}) {
    CUnitTblReader reader;
    reader.SetNameTables(*names);
    if (!reader.Load("Units.dat")) {
      // A failed load has to report -1, which sets it apart from a loaded table with 0 records,
      // and must find no unit.
      if (reader.GetCount() != -1 || reader.FindUnit(0) != nullptr) __builtin_trap();
      continue;
    }
    const int count = reader.GetCount();
    // The records and 16 more bytes must fit in the payload. The sign is tested first because a
    // negative count would turn into a huge size_t.
    if (count < 0 || static_cast<size_t>(count) * sizeof(UNIT_TBL) + 16 > size) __builtin_trap();
    for (int i = 0; i < count; ++i) {
      const UnitRecord* record = reader.GetRecord(i);
      const UnitRecord* byId = reader.FindUnit(record->id);
      const UnitRecord* byName = reader.FindUnitByName(record->name);
      // Record i matches its own id and name, so both lookups must succeed, and with duplicates
      // they may not return a later record. In the "army" seed, looking up id 5 from "Turret" at
      // index 2 may give "Fort" at index 1.
      if (byId == nullptr || byId->index > i || byName == nullptr || byName->index > i) __builtin_trap();
      if (std::strlen(record->name) > 31 || record->frameCount < 0) __builtin_trap();
      for (int c = 0; c < record->ChildCount(); ++c) {
        // A child must be marked as one and carry the id of the record it hangs from.
        if (!record->Child(c)->IsChild() || record->Child(c)->id != record->id) __builtin_trap();
      }
      sum += static_cast<uint32_t>(record->kind ^ record->hitMask ^ record->terrainMask);
    }
    sum += Run(reader);
  }
  // Freed after the loop, when the last reader built from the dictionary is already gone.
  GlobalCscv().Free();
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
