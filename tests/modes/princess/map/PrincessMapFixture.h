// The princess map tests' fixture: the game state with a princess root on layer 1, a scratch game folder for maps, a unit table and the root's engine on the loaded map.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/princess/hud/PrincessBalanceRows.h"
#include "tests/support/ActionEngineSetup.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace princessmaptest {

class PrincessMapFixture : public doritest::DoriFixture {
 protected:
  PrincessMapFixture() {
    AddLayers();
    root_ = new CPrincessZemra();
    CSeqManager& layer = global_->seqManager->Layer(1);
    layer.scene = root_;  // the layers delete it with the game state
    layer.currentSceneId = CPrincessZemra::kSceneId;
    // The map's sheets, so that a load finds them.
    for (const char* sheet : {CPrincessMapCtr::kGroundSheetFile, CPrincessMapCtr::kObjectSheetFile}) {
      folder_.Write(sheet, hgtools::ImageWriter(16, 16).Bmp());
    }
  }
  ~PrincessMapFixture() override { FreeCscvDictionary(); }

  // The princess balance table of these rows (name, first values).
  void Balance(princesstest::BalanceRows rows) { princesstest::LoadPrincessBalance(global_, rows); }

  // The map written under the princess map folder by that name.
  void WriteMap(const std::string& name, const hgtools::TileMapWriter& tiles) {
    folder_.Write(std::string(CPrincessMapCtr::kMapFolder) + name, tiles.Bytes());
  }

  // The root's unit table of these rows and its engine on the controller's map.
  void UnitsAndEngine(CPrincessMapCtr& map, std::initializer_list<hgtools::UnitSpec> units) {
    root_->unitTable = actiontest::LoadUnitTable(units, PrincessUnitNames());
    root_->engine = std::make_unique<CToviActionEngine>();
    ASSERT_TRUE(root_->engine->Setup(CPrincessZemra::kOwnerId, &map.Map()));
  }

  // Active actors of the root's engine, of one unit id (or all with -1).
  int Actors(int32_t unitId = -1) const {
    int n = 0;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      const ActionActor& actor = root_->engine->Actor(i);
      if (actor.active != 0 && (unitId < 0 || (actor.unit != nullptr && actor.unit->id == unitId))) ++n;
    }
    return n;
  }

  hgtools::ScratchGameFolder folder_;
  CPrincessZemra* root_ = nullptr;
};

}  // namespace princessmaptest
