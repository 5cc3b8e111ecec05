// The knight root's test fixture: the game state with drawing and layers, the mode's tables in the global dictionary, the knight balance table loaded, and a root seated in layer 1.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "modes/knight/root/CKnightZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/support/RootSeat.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace knightroottest {

// A knight balance table of these rows and values.
inline std::vector<uint8_t> BalanceTable(std::initializer_list<std::pair<const char*, float>> rows) {
  hgtools::TableWriter table(sizeof(hgtools::SampleModeBalanceRow));
  for (const auto& [name, value] : rows) hgtools::AddSampleModeBalanceRow(table, name, {value});
  return table.Bytes();
}

class KnightRootFixture : public doritest::DoriFixture {
 protected:
  using NamedBytes = std::pair<std::string_view, std::vector<uint8_t>>;

  ~KnightRootFixture() override { FreeCscvDictionary(); }

  // The global dictionary holding these tables (by entry name, no extension);
  // a "KnightBallance" entry also becomes the knight balance table.
  void GlobalTables(std::initializer_list<NamedBytes> tables) {
    hgtools::ContainerWriter dictionary;
    bool balance = false;
    for (const auto& [name, bytes] : tables) {
      dictionary.Add(name, "", bytes);
      balance |= name == "KnightBallance";
    }
    GlobalCscv().Assign(dictionary.Bytes());
    if (global_->knightBalance == nullptr) global_->knightBalance = new CCscvTable();
    global_->knightBalance->Release();
    if (balance) {
      ASSERT_TRUE(global_->knightBalance->LoadChecked("KnightBallance.dat", 64, "KNIGHT_BALLANCE"));
    }
  }

  // A root made and started in layer 1 as the game does it (the layers delete
  // it with the game state), with layer 2 showing layer2SceneId.
  CKnightZemra* SeatRoot(int layer2SceneId = 1) {
    AddLayers();
    return hgtest::SeatRootInLayerOne<CKnightZemra>(*global_->seqManager, layer2SceneId);
  }

  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  SaveData& Save() { return global_->Progress(); }
};

}  // namespace knightroottest
