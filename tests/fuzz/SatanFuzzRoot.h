// The evil-lord root as the evil-lord fuzz targets hold it: seated once in layer 1 with a stage table they fill, and the stage select and results run over it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "modes/evillord/result/CSatanResult.h"
#include "modes/evillord/result/CSatanTotalResult.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/select/CSatanStageSelect.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace satanfuzz {

// The root on layer 1 of new layers, which own it.
inline CSatanZemra* MakeRoot() {
  Global* global = Global::GetInstance();
  global->seqManager = new CSeqManagerMeta();
  auto* root = new CSatanZemra();
  CSeqManager& layer = global->seqManager->Layer(1);
  layer.scene = root;
  layer.currentSceneId = CSatanZemra::kSceneId;
  root->tables = std::make_unique<CCscvTable[]>(CSatanZemra::kTableCount);
  return root;
}

// The bytes as whole stage rows (a short tail is dropped) in the root's stage table.
inline void LoadRows(CSatanZemra& root, std::span<const uint8_t> bytes) {
  hgtools::TableWriter rows(SATAN_MAPSETTING::kRecordSize);
  for (size_t at = 0; at + SATAN_MAPSETTING::kRecordSize <= bytes.size(); at += SATAN_MAPSETTING::kRecordSize) {
    SATAN_MAPSETTING row{};
    std::memcpy(&row, bytes.data() + at, sizeof row);
    rows.AddRecord(row);
  }
  CCscvTable& table = root.tables[CSatanZemra::kStageTable];
  table.Release();
  table.Storage().Assign(hgtools::ContainerWriter().Add("SatanMapsetting", "", rows.Bytes()).Bytes());
  table.LoadChecked("SatanMapsetting.dat", SATAN_MAPSETTING::kRecordSize, SATAN_MAPSETTING::kStructTag);
  root.currentStage = nullptr;
}

// The stage select on every row as the current one: its directions, neighbours and drawing.
inline void RunStageSelect(CSatanZemra& root) {
  const CCscvTable& table = root.tables[CSatanZemra::kStageTable];
  const uint32_t rows = table.IsLoaded() ? table.GetNum() : 0;
  for (uint32_t i = 0; i < rows || i == 0; ++i) {
    root.currentStage = rows > 0 ? reinterpret_cast<const SATAN_MAPSETTING*>(table.GetData(i)) : nullptr;
    auto map = std::make_unique<CSatanStageSelect>();
    map->Init(0, "");
    for (char letter : {'u', 'r', 'd', 'l'}) (void)map->GetNeighbour(letter);
    (void)map->GetOpenDirections();
    map->Draw();
    for (int32_t work = 0; work <= 5; ++work) {
      if (work != 2 && work != 3) map->OnColumnDecide(work);
    }
    map->RequestNextScene();
    map->Exit();
    if (rows == 0) break;
  }
}

// The result of a clear of the current row, then the total result.
inline void RunResults(CSatanZemra& root, const SatanBattleResult& result) {
  root.battleResult = result;
  auto scene = std::make_unique<CSatanResult>();
  scene->Init(0, "");
  scene->OnUpdate(true, false);
  const int32_t rank = scene->GetRank();
  if (rank < 1 || rank > 5) __builtin_trap();
  scene->RequestNextScene();
  scene->Exit();
  const SatanSaveRecord& record = Global::GetInstance()->Progress().satan;
  if (record.experience < 0 || record.experience > SatanSaveRecord::kMaxExperience) __builtin_trap();
  const int16_t stored = Global::GetInstance()->Progress().satanGrade;
  auto total = std::make_unique<CSatanTotalResult>();
  total->Init(0, "");
  const int16_t grade = Global::GetInstance()->Progress().satanGrade;
  if (grade != stored && (grade < 1 || grade > 5)) __builtin_trap();
  total->RequestNextScene();
  total->Exit();
}

}  // namespace satanfuzz
