// Fuzzes the hero quest's event actions: a stage event list loaded into the quest root and every id it names run, over a loaded map and item table.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "world/chars/CCharDori.h"

namespace {

using hgtools::EventListRow;
using hgtools::EventListWriter;

// Ids a fuzzed list may run beyond its load rows; more would only repeat.
constexpr int kMaxIdsRun = 16;

std::vector<uint8_t> EveryType() {
  EventListWriter list;
  list.Add(1, EventListRow::kMessage, {}, "%s%n%s", "second");
  list.Add(1, EventListRow::kEffect, {0, 0.5f, 1, 0}, "479_269_3");
  list.Add(1, EventListRow::kFlags, {719, 720, 0, 0});
  list.Add(1, EventListRow::kItems, {1, 3, 0, 0});
  list.Add(1, EventListRow::kGold, {1e10f, 0, 0, 0});
  list.Add(1, EventListRow::kTile, {7, 5, 2, 9}, "Dead", "fell");
  list.Add(1, EventListRow::kShownTile, {-1, 5, 6, 9});
  list.Add(1, EventListRow::kCurrentMap, {-1, 0, 0, 0});
  list.Add(1, EventListRow::kHp, {50, 0, 0, 0}, "%");
  list.Add(1, EventListRow::kLabel, {}, "LABEL");
  list.Add(1, EventListRow::kBuff, {5, 30, 0, 0}, "ETERNITY");
  list.Add(1, EventListRow::kStep, {7, 0, 0, 0}, "step");
  list.Add(1, EventListRow::kRide, {2, 3, 1, 0}, "item2");
  list.Add(-1, EventListRow::kReserve, {-1, 150, 0, 0}, "LABEL");
  list.Add(2, EventListRow::kMinimap);
  list.Add(2, 99);
  return list.Bytes();
}

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("every-type", EveryType());
  EventListWriter nan;
  nan.Add(5, EventListRow::kHp, {__builtin_nanf(""), 0, 0, 0}, "%");
  nan.Add(5, EventListRow::kItems, {3e9f, -3e9f, 0, 0});
  seeds.emplace_back("out-of-range", nan.Bytes());
  return seeds;
}

std::vector<uint8_t> ItemTable() {
  hgtools::TableWriter writer(sizeof(DoriItemRow));
  // 0 a flag item, 1 a head piece, 2 a ride, 3 a key item, 4 a hand item.
  const int32_t kinds[] = {0, 2, 7, 8, 10};
  for (int32_t i = 0; i < 5; ++i) {
    DoriItemRow row{};
    row.id = i;
    std::snprintf(row.name, sizeof row.name, "item%d", static_cast<int>(i));
    row.kind = kinds[i];
    writer.AddRecord(row);
  }
  return hgtools::ContainerWriter().Add("Item", "", writer.Bytes()).Bytes();
}

CDoriZemra* g_root = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot();
  g_root->CurrentMap()->Read(hgtools::TileMapWriter(8, 6).Bytes(), "fuzz map");
  CCscvTable& items = g_root->tables[CDoriZemra::kItemSlot];
  items.Release();
  items.Storage().Assign(ItemTable());
  items.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable");
  return 0;
}

// The input is an event-list table payload (header and rows), loaded as the
// stage loads it; the load rows run, then every id the rows name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable& list = g_root->tables[CDoriZemra::kEventListSlot];
  list.Release();
  fuzzseeds::HoldPayload(list, data, size);
  if (!list.LoadChecked("Fuzz.dat", tagCscvEventList::kRecordSize, tagCscvEventList::kStructTag)) return 0;

  g_root->RunEventActions(tagCscvEventList::kAtLoad);
  std::vector<int32_t> ids;
  for (uint32_t i = 0; i < list.GetNum() && static_cast<int>(ids.size()) < kMaxIdsRun; ++i) {
    int32_t id;
    std::memcpy(&id, list.GetData(i), sizeof id);
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  for (int32_t id : ids) g_root->RunEventActions(id);

  // Whatever the rows did, the map index, the hero's HP and gold stay in range.
  const int map = g_root->State().currentMap;
  if (map < 0 || map >= CDoriZemra::kMapCount) __builtin_trap();
  if (CCharDori* hero = g_root->State().ownHero) {
    const int32_t hp = *hero->GetHpPtr();
    if (hp < 0 || hp > std::max(hero->GetMaxHp(), 0)) __builtin_trap();
    if (hero->GetGold() < 0 || hero->GetGold() > CCharDori::kGoldMax) __builtin_trap();
  }
  return 0;
}
