// What a battle mode's unit-rules test stands its actors on: a unit table of written rows, a tile map in the scratch game folder, an action engine set up on that map, and a count of the effects they start.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "runtime/data/CscvDictionary.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace actiontest {

// The rows as the mode's unit table (its file name, its kind and terrain
// names), read as the game reads it; null, with a failure, when it is refused.
inline std::unique_ptr<CUnitTblReader> LoadUnitTable(std::initializer_list<hgtools::UnitSpec> units,
                                                     const UnitNameTables& names) {
  hgtools::UnitTableWriter table;
  for (const hgtools::UnitSpec& unit : units) table.Add(unit);
  std::string entry = names.fileName;
  entry.erase(entry.rfind('.'));
  GlobalCscv().Assign(hgtools::ContainerWriter().Add(entry, "", table.Bytes()).Bytes());
  auto reader = std::make_unique<CUnitTblReader>();
  reader->SetNameTables(names);
  if (!reader->Load(names.fileName)) {
    ADD_FAILURE() << "the unit table was refused";
    return nullptr;
  }
  return reader;
}

// The map written into the folder and loaded in the battle style with 32-pixel
// tiles, then an engine of the owner set up on it; nulls, with a failure, when
// either cannot be.
struct EngineOnMap {
  std::unique_ptr<CMapChip> map;
  std::unique_ptr<CToviActionEngine> engine;
};
inline EngineOnMap SetUpEngine(hgtools::ScratchGameFolder& folder, const hgtools::TileMapWriter& tiles, int32_t mode,
                               uint32_t owner) {
  EngineOnMap out;
  folder.Write("res/map.smp", tiles.Bytes());
  out.map = std::make_unique<CMapChip>();
  out.map->Init(CMapChip::kStyleBattle);
  if (!out.map->Load("res/map.smp", 32, 32, mode, CMapChip::kCommonGroundSheet, CMapChip::kCommonObjectSheet)) {
    ADD_FAILURE() << "the map was refused";
    return out;
  }
  out.engine = std::make_unique<CToviActionEngine>();
  if (!out.engine->Setup(owner, out.map.get())) ADD_FAILURE() << "the engine was not set up";
  return out;
}

// The effects of a type now running in the effect pool.
inline int RunningEffects(int type) {
  int n = 0;
  for (int i = 0; i < kEffectSlotCount; ++i) n += EffectSlotAt(i).active != 0 && EffectSlotAt(i).type == type;
  return n;
}

}  // namespace actiontest
