// PrincessRootFixture: the game state with drawing, the princess root seated on layer 1 and a unit table of the test's units.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/data/CscvDictionary.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/ActionEngineSetup.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace princesstest {

// The root for its id, the fade layer, a quiet scene for any other id.
inline CSeqSkeleton* MakePrincessRootScene(int sceneId, int layer) {
  if (sceneId == CPrincessZemra::kSceneId) return new CPrincessZemra();
  return servicestest::MakeTestScene(sceneId, layer);
}

class PrincessRootFixture : public servicestest::GlobalFixture {
 protected:
  PrincessRootFixture() {
    AddDrawing();
    delete global_->seqManager;
    global_->seqManager = new CSeqManagerMeta();
    global_->seqManager->SetFactory(&MakePrincessRootScene);
    global_->seqManager->Layer(1).SetNextSeq(0, CPrincessZemra::kSceneId, "");
    global_->seqManager->Layer(5).SetNextSeq(0, kScenePost, "");
    global_->seqManager->Update();
  }
  ~PrincessRootFixture() override { FreeCscvDictionary(); }

  CPrincessZemra& Root() {
    CPrincessZemra* root = CPrincessZemra::GetCurrent();
    EXPECT_NE(root, nullptr);
    return *root;
  }
  // The root's unit table made of these units.
  void UseUnits(std::initializer_list<hgtools::UnitSpec> units) {
    Root().unitTable = actiontest::LoadUnitTable(units, PrincessUnitNames());
    ASSERT_NE(Root().unitTable, nullptr);
  }
};

}  // namespace princesstest
