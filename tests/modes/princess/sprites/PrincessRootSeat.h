// Seats a princess root on layer 1 of the running game and gives it a unit table loaded from table bytes, for the fuzz targets and benchmarks that run without the test fixtures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tools/writers/ContainerWriter.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace princesstest {

// A new root on layer 1 (layers made when the game state has none); the
// caller deletes it after taking it off the layer.
inline CPrincessZemra* SeatPrincessRoot() {
  Global* global = Global::GetInstance();
  if (global->seqManager == nullptr) global->seqManager = new CSeqManagerMeta();
  auto* root = new CPrincessZemra();
  CSeqManager& layer = global->seqManager->Layer(1);
  layer.scene = root;
  layer.currentSceneId = CPrincessZemra::kSceneId;
  return root;
}

// The root's unit table from a unit table payload, through the global
// dictionary as the game loads it. False when the reader refused it.
inline bool LoadPrincessUnits(CPrincessZemra& root, const std::vector<uint8_t>& table) {
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("princessUnitTbl", "", table).Bytes());
  root.unitTable = std::make_unique<CUnitTblReader>();
  root.unitTable->SetNameTables(PrincessUnitNames());
  return root.unitTable->Load(CPrincessZemra::kUnitTableFile);
}

}  // namespace princesstest
