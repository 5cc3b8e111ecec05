// Fuzzes a running online hero battle: battle packets from two to four simulated members fed as events between its frames.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/battle/DoriBattlePackets.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/services/VersusLink.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/GamePacketWriter.h"
#include "world/chars/CCharDori.h"

namespace {

// Input: one byte (own player in bits 0-1, own role in bits 2-3, member count
// - 2 in bits 4-5), then records of a sender byte and a 24-byte packet; a
// frame runs after every record.
constexpr size_t kRecordBytes = 1 + kGamePacketBytes;
constexpr int32_t kBattleId = 100042;

void Add(std::vector<uint8_t>& out, int sender, const hgtools::GamePacketBytes& packet) {
  out.push_back(static_cast<uint8_t>(sender));
  out.insert(out.end(), packet.begin(), packet.end());
}

fuzzseeds::Seeds MakeSeeds() {
  std::vector<uint8_t> start = {0x10};
  Add(start, 1, hgtools::WriteHeroInfo(0, 10, 2, 40));
  Add(start, 2, hgtools::WriteHeroInfo(0, 12, 2, 40));
  Add(start, 1, hgtools::WriteHeartbeat(1, 30, 9));
  Add(start, 2, hgtools::WriteTreasure(0, 2));
  Add(start, 1, hgtools::WritePreResult(1, 40, 0));
  Add(start, 0, hgtools::WriteTimeOut());
  std::vector<uint8_t> joiner = {0x09};
  Add(joiner, 0, hgtools::WriteHeroInfo(1, 20, 3, 44, 30, 0, 'A', 'B'));
  Add(joiner, 0, hgtools::WriteMonsterInfo(false, 10, 60, 1, 5, false, 0));
  Add(joiner, 0, hgtools::WriteMonsterCount(2, 900));
  Add(joiner, 0, hgtools::WriteMonsterInfo(true, 10, 70, 5, 4, true, 700));
  Add(joiner, 2, hgtools::WriteChallenge(10, 2, 30, 12));
  Add(joiner, 0, hgtools::WriteResult(1));
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("start", start);
  seeds.emplace_back("joiner", joiner);
  return seeds;
}

CDoriZemra* g_root = nullptr;
int g_me = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(kDoriBattleSceneId);
  g_root->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
  g_root->State().online = true;
  for (int player = 1; player < 4; ++player) g_root->addNewDori("member", player);
  VersusLink link;
  link.send = [](const uint8_t*, int, bool) {};
  link.myPlayerNumber = [] { return g_me; };
  SetVersusLink(std::move(link));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  g_me = data[0] & 3;
  const int members = 2 + ((data[0] >> 4) & 3) % 3;
  uint8_t mask = 0;
  for (int p = 0; p < members; ++p) mask |= static_cast<uint8_t>(1u << ((g_me + p) & 3));
  int index = 0;
  for (CCharDori* hero : g_root->playerHeroes) {
    if (hero == nullptr) continue;
    // The own hero takes the own number; the others the rest in turn.
    hero->playerIndex = hero == g_root->State().ownHero ? g_me : (g_me + 1 + index++) & 3;
    hero->battle.battleId = (mask >> hero->playerIndex) & 1 ? kBattleId : 0;
    hero->role = hero == g_root->State().ownHero ? (data[0] >> 2) & 3 : 0;
    hero->battle.participants = mask;
    hero->battle.monsterTeam = -1;
  }
  auto battle = std::make_unique<CDoriBattle>();
  battle->Init(0xFFFF, "fuzz");
  for (size_t at = 1; at + kRecordBytes <= size; at += kRecordBytes) {
    battle->PushNetEvent(data[at] & 7, data + at + 1);
    battle->Update();
  }
  battle->Exit();
  return 0;
}
