// The princess root's test fixture: the game state with drawing and layers, the mode's tables in the global dictionary, and a root seated in layer 1.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/support/RootSeat.h"
#include "tools/writers/ContainerWriter.h"

namespace princessroottest {

class PrincessRootFixture : public doritest::DoriFixture {
 protected:
  using NamedBytes = std::pair<std::string_view, std::vector<uint8_t>>;

  ~PrincessRootFixture() override { FreeCscvDictionary(); }

  // The global dictionary holding these tables (by entry name, no extension).
  void GlobalTables(std::initializer_list<NamedBytes> tables) {
    hgtools::ContainerWriter dictionary;
    for (const auto& [name, bytes] : tables) dictionary.Add(name, "", bytes);
    GlobalCscv().Assign(dictionary.Bytes());
  }

  // A root made and started in layer 1 as the game does it (the layers delete
  // it with the game state), with layer 2 showing layer2SceneId.
  CPrincessZemra* SeatRoot(int layer2SceneId = 1) {
    AddLayers();
    return hgtest::SeatRootInLayerOne<CPrincessZemra>(*global_->seqManager, layer2SceneId);
  }

  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  SaveData& Save() { return global_->Progress(); }
};

}  // namespace princessroottest
