// The quest root's tables: the five the mode shares, the stage's own by the names in its record, the tile maps, the total time table and the start position.
#include <algorithm>
#include <cstdio>

#include "modes/dori/root/CDoriZemra.h"

#include "modes/dori/root/CEventReserver.h"
#include "modes/dori/root/EventListRecord.h"
#include "modes/dori/root/FieldTokens.h"
#include "runtime/Global.h"
#include "runtime/tables/TableRecords.h"
#include "world/chars/CharRecords.h"

namespace {

constexpr const char* kItemTableFile = "Item.dat";
constexpr const char* kItemStructTag = "tagCscvItemTable";
constexpr const char* kEncounterTag = "ENCOUNT_TBL";
constexpr const char* kMonsterTeamTag = "MONSTERTEAM_TBL";

// The position keys of player 0 to 3 in a start text.
constexpr const char* kPlayerStartKeys[CDoriZemra::kPlayerSlots][2] = {
    {"posX=", "posY="}, {"pos2X=", "pos2Y="}, {"pos3X=", "pos3Y="}, {"pos4X=", "pos4Y="}};

}  // namespace

bool CDoriZemra::LoadSlot(int slot, const char* name, uint32_t recordSize, const char* structTag) {
  CCscvTable& table = tables[slot];
  // A stage without the table must not keep the one of the stage before.
  table.Release();
  if (name == nullptr || name[0] == '\0') return false;
  return table.LoadChecked(name, recordSize, structTag);
}

void CDoriZemra::ReloadTables() {
  LoadObjectTable(&tables[kObjectSlot]);
  tables[kItemSlot].LoadChecked(kItemTableFile, sizeof(DoriItemRow), kItemStructTag);
  LoadActionPatternTable(&tables[kActionPatternSlot]);
  tables[kFriendSlot].LoadChecked(tagFriendTbl::kFileName, tagFriendTbl::kRecordSize, tagFriendTbl::kStructTag);
  LoadMapSettings(tables[kStageListSlot]);
}

void CDoriZemra::LoadFieldEventTable() {
  CCscvTable& table = tables[kFieldEventSlot];
  if (!LoadSlot(kFieldEventSlot, stageRecord.fieldEvents, tagCscvFieldEvent::kRecordSize,
                tagCscvFieldEvent::kStructTag)) {
    return;
  }
  // The field and the towns read the texts as ended strings.
  for (uint32_t i = 0; i < table.GetNum(); ++i) {
    auto* row = reinterpret_cast<tagCscvFieldEvent*>(table.GetData(i));
    TerminateField(row->text1);
    TerminateField(row->text2);
  }
}

void CDoriZemra::LoadEncountTable() {
  LoadSlot(kEncounterSlot, stageRecord.encounters, DoriStageTableSize::kEncounters, kEncounterTag);
}

void CDoriZemra::LoadStageMonsterTeams() {
  LoadSlot(kMonsterTeamSlot, stageRecord.monsterTeams, DoriStageTableSize::kMonsterTeams, kMonsterTeamTag);
  PreloadEnemyTeams(&tables[kMonsterTeamSlot], &tables[kObjectSlot]);
}

void CDoriZemra::LoadEventList() {
  if (!LoadSlot(kEventListSlot, stageRecord.eventList, tagCscvEventList::kRecordSize, tagCscvEventList::kStructTag)) return;
  PreloadEventList(&tables[kEventListSlot], &tables[kObjectSlot]);
  // The reservations of the stage's script watch the working flags.
  Global* global = Global::Existing();
  if (eventReserver != nullptr) eventReserver->Init(&stageScript, global != nullptr ? global->eventFlags : nullptr);
  RunEventActions(-1);
}

void CDoriZemra::LoadStageMapLayers() {
  const FieldTokens layers(stageRecord.mapLayers, "|");
  // Maps past the list keep what they hold.
  for (int i = 0; i < kMapCount && i < layers.Count(); ++i) {
    char path[CMapChip::kPathSize];
    std::snprintf(path, sizeof path, kMapFolder, layers.Token(i));
    mapStore_[i].Load(path, kTileSize, kTileSize, CMapChip::kHero, CMapChip::kCommonGroundSheet,
                      CMapChip::kCommonObjectSheet);
  }
}

void CDoriZemra::LoadTownTables() {
  const FieldTokens towns(stageRecord.towns, "|");
  // Slots past the list keep what they hold.
  for (int i = 0; i < kTownSlots && i < towns.Count(); ++i) {
    CCscvTable& table = tables[kFirstTownSlot + i];
    table.Release();
    if (!table.LoadChecked(towns.Token(i), tagCscvTownTable::kRecordSize, tagCscvTownTable::kStructTag)) continue;
    // The town changes a row's kind while it runs; the kind as loaded waits at the row's end.
    for (uint32_t row = 0; row < table.GetNum(); ++row) {
      auto* town = reinterpret_cast<tagCscvTownTable*>(table.GetData(row));
      town->savedKind = town->kind;
    }
    PreloadTowns(&table);
  }
}

void CDoriZemra::LoadTotalTimeTable() {
  Global* global = Global::Existing();
  if (global == nullptr || !global->IsNetPlay() || !state_.online) return;
  totalTimeTable = std::make_unique<CRealTimeTable>();
  totalTimeTable->Load(totalTimeRule == 0 ? kTotalTimeTableVelk : kTotalTimeTableZemra);
  totalTimeTable->Rewind();
}

void CDoriZemra::SetStartPosition(int player) {
  if (player < 0 || player >= kPlayerSlots) return;
  const FieldTokens lines(stageRecord.startText, "\n");
  for (int i = 0; i < lines.Count(); ++i) {
    int32_t tile = 0;
    if (ReadKeyValue(lines.Token(i), kPlayerStartKeys[player][0], &tile)) {
      state_.fieldX = static_cast<float>(tile) * kTileSize;
    } else if (ReadKeyValue(lines.Token(i), kPlayerStartKeys[player][1], &tile)) {
      state_.fieldY = static_cast<float>(tile) * kTileSize;
    }
  }
  startPos[0] = state_.fieldX;
  startPos[1] = state_.fieldY;
}

int32_t CDoriZemra::CountStagesReached() const {
  Global* global = Global::Existing();
  if (global == nullptr) return 0;
  const SaveData& save = global->Progress();
  const CCscvTable* list = &tables[kStageListSlot];
  const uint32_t stages = std::min<uint32_t>(SaveData::kHeroStages, MapSettingCount(list));
  int32_t reached = 0;
  for (uint32_t i = 0; i < stages; ++i) {
    if (save.stages[i].IsCleared()) reached = std::max(reached, StagePlace(*MapSettingAt(list, i)));
  }
  return reached;
}
