// Fuzzes the dungeon's request: a mode byte and a request text through the dungeon's start, a few frames and its camera, under a quest root with small tables.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/dori/battle/CDoriDungeon.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/ObjectTableWriter.h"

namespace {

// Setup fills one quest root with object, team and encounter tables that refer to each other, and
// that root serves every input. Each input then becomes the request of a new CDoriDungeon, which
// is started, run for a few frames and closed. After the start its texts, encounter and terrain
// must lie within their limits, and in each frame the followed position must be finite and the
// zoom positive.
constexpr int32_t kSlimeId = 10;
constexpr int32_t kBossId = 20;
constexpr int kFrames = 4;

// The text is stored without its ending zero; the target's zeroed buffer supplies it.
std::vector<uint8_t> Seed(uint8_t mode, const char* text) {
  std::vector<uint8_t> bytes{mode};
  bytes.insert(bytes.end(), text, text + std::strlen(text));
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("dungeon", Seed(0, "3_2/150_10_20/Label"));
  seeds.emplace_back("castle", Seed(1, "2_0/"));
  seeds.emplace_back("no-parts", Seed(0, "Label"));
  // The %n parts would make printf write through an argument that was never passed, if request
  // text were ever used as a format.
  seeds.emplace_back("refused", Seed(1, "-1_99999/%s%n/%n"));
  seeds.emplace_back("other-mode", Seed(2, "1_7/1_2_3/L/extra"));
  return seeds;
}

// The payload is wrapped in a container under the bare name, then asked for with ".dat" added.
// Release comes first so that nothing of an earlier load remains.
void Load(CCscvTable& table, const char* name, std::vector<uint8_t> payload) {
  table.Release();
  table.Storage().Assign(hgtools::ContainerWriter().Add(name, "", payload).Bytes());
  table.Load((std::string(name) + ".dat").c_str());
}

CDoriZemra* g_root = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(kDoriDungeonSceneId);

  OBJECT_TBL slime = hgtools::ObjectTableWriter::Row(kSlimeId, "slime");
  slime.hp = 5;
  slime.speed = 1;
  OBJECT_TBL boss = hgtools::ObjectTableWriter::Row(kBossId, "boss");
  boss.hp = 50;
  boss.category = 2;
  boss.cellUnit = 2;
  CCscvTable& objects = g_root->tables[CDoriZemra::kObjectSlot];
  objects.Storage().Assign(hgtools::ContainerWriter()
                               .Add("DoriObjectTbl", "", hgtools::ObjectTableWriter().Add(slime).Add(boss).Bytes())
                               .Bytes());
  LoadObjectTable(&objects);
  hgtools::MonsterTeamWriter teams;
  teams.Add({kSlimeId});
  // Team row 0 is a lone slime and row 1 a slime with the boss; the encounter rows below name
  // these row numbers.
  teams.Add({kSlimeId, kBossId});
  Load(g_root->tables[CDoriZemra::kMonsterTeamSlot], "teams", teams.Bytes());
  hgtools::EncounterTableWriter encounters;
  encounters.Add({0});
  encounters.Add({1});
  encounters.Add({0, 1});
  encounters.Add({1, 7, 70000});  // teams the table lacks, one beyond the request's half
  Load(g_root->tables[CDoriZemra::kEncounterSlot], "encounters", encounters.Bytes());
  return 0;
}

// The first byte picks the request's integer (dungeon, castle, another), the
// rest is the request text, cut where the scene's text would end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The buffer starts zeroed and the copy leaves its last byte alone, so the text is ended at any
  // input length. A zero byte inside the input ends it sooner.
  char text[CSeqSkeleton::kRequestTextSize] = {};
  std::memcpy(text, data + 1, std::min(size - 1, sizeof text - 1));
  g_root->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
  // The root is shared between inputs, so a quest cleared by one must not carry over into the
  // next.
  g_root->questCleared = 0;

  auto dungeon = std::make_unique<CDoriDungeon>();
  dungeon->Init(data[0] % 3, text);
  if (std::strlen(dungeon->WarpText()) >= CDoriDungeon::kWarpSize) __builtin_trap();
  if (std::strlen(dungeon->Label()) >= CDoriBattle::kLabelSize) __builtin_trap();
  if (dungeon->Encounter() < 0 || dungeon->Terrain() < 0 || dungeon->Terrain() > CDoriDungeon::kMaxTerrain) {
    __builtin_trap();
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    dungeon->Update();
    dungeon->FollowCamera();
    dungeon->UpdateCamera();
    const float x = CDoriDungeon::FollowX(dungeon->Hero().x, dungeon->BossX(), dungeon->CurrentZoom(),
                                          CDoriDungeon::kArenaWidth);
    // The zoom test is written as a negated comparison so that NaN traps too; a plain check for
    // zero or less would let it pass.
    if (!std::isfinite(x) || !(dungeon->CurrentZoom() > 0.0f)) __builtin_trap();
  }
  dungeon->Exit();
  return 0;
}
