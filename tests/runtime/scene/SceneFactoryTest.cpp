// The scene factory: ids without a scene leave the layer empty with one log line, built classes come from their ids.
#include "runtime/scene/SceneFactory.h"

#include <gtest/gtest.h>

#include "foundation/Heap.h"
#include "frontend/CAnteSeq.h"
#include "frontend/FrontendSceneClasses.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/DoriSceneClasses.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/support/SceneBindings.h"
#include "tools/writers/LogCapture.h"

namespace {

class SceneFactoryTest : public ::testing::Test {
 protected:
  SceneFactoryTest() {
    layers.SetFactory(&CreateSeqObject);
    RegisterFrontendSceneClasses();
    RegisterDoriSceneClasses();
  }
  // Back to the start-up state, for the tests that share this process.
  ~SceneFactoryTest() override { hgtest::ForgetSceneBindings(); }

  CSeqManagerMeta layers;
};

TEST_F(SceneFactoryTest, IdsWithoutASceneLeaveTheLayerEmpty) {
  struct Case {
    int id;
    size_t logLines;
  };
  // Id 1 empties a layer on purpose; the others are worth a line.
  const Case cases[] = {{1, 0}, {27, 1}, {28, 1}, {50, 1}, {95, 1}, {24, 1}, {101, 1}, {200, 1}, {-5, 1}, {109, 1}};
  for (Case c : cases) {
    hgtools::LogCapture log;
    layers.Layer(2).SetNextSeq(0, c.id, nullptr);
    layers.Update();
    EXPECT_EQ(layers.SceneOf(2), nullptr) << c.id;
    EXPECT_EQ(layers.Layer(2).currentSceneId, c.id);
    EXPECT_EQ(log.Count(), c.logLines) << c.id;
  }
}

TEST_F(SceneFactoryTest, AStandInCarriesOutRequestsUntilTheClassIsBound) {
  struct Forget {
    ~Forget() {
      SetSceneStandIn(99, 0);
      UnregisterSceneClass(99);
    }
  } forget;
  SetSceneStandIn(99, kSceneEmpty);
  EXPECT_EQ(SceneIdCarriedOut(99), kSceneEmpty);
  {
    hgtools::LogCapture log;
    layers.Layer(3).SetNextSeq(0, 99, nullptr);
    layers.Update();
    // A caller waiting for scene 99 to leave layer 3 sees it gone at once.
    EXPECT_EQ(layers.Layer(3).currentSceneId, kSceneEmpty);
    EXPECT_EQ(log.Count(), 0u);
  }
  ASSERT_TRUE(RegisterSceneClass<CAnteSeq>(99));
  EXPECT_EQ(SceneIdCarriedOut(99), 99);
  layers.Layer(3).SetNextSeq(0, 99, nullptr);
  layers.Update();
  EXPECT_EQ(layers.Layer(3).currentSceneId, 99);
  EXPECT_NE(layers.SceneOf(3), nullptr);
  layers.Layer(3).SetNextSeq(0, kSceneEmpty, nullptr);
  layers.Update();
}

TEST_F(SceneFactoryTest, UnbuiltClassYieldsNoSceneWithOneLogLine) {
  // The front end binds the title host; without its binding it is unbuilt.
  UnregisterSceneClass(kSceneTitleControl);
  hgtools::LogCapture log;
  layers.Layer(1).SetNextSeq(0, kSceneTitleControl, nullptr);
  layers.Update();
  layers.Update();
  EXPECT_EQ(layers.SceneOf(1), nullptr);
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_NE(log.Lines()[0].find("CTitleControl"), std::string::npos) << log.Lines()[0];
}

TEST_F(SceneFactoryTest, BuiltClassesComeFromTheirIds) {
  const int ids[6] = {kSceneAnte, kSceneDoriZemra, 1, 1, 1, kScenePost};
  for (int i = 0; i < 6; ++i) layers.Layer(i).SetNextSeq(0, ids[i], nullptr);
  layers.Update();
  layers.Draw();
  EXPECT_NE(dynamic_cast<CAnteSeq*>(layers.SceneOf(0)), nullptr);
  EXPECT_NE(dynamic_cast<CDoriZemra*>(layers.SceneOf(1)), nullptr);
  // The hero mode's root lives in the counting heap.
  const ruk::BlockHeader* header = ruk::Heap::HeaderOf(dynamic_cast<void*>(layers.SceneOf(1)));
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(ruk::Heap::TagName(header->tag), "ruk::Core");
  EXPECT_NE(CPostSeq::Of(layers), nullptr);
  for (int id = 2; id <= 108; ++id) {
    CSeqSkeleton* scene = CreateSeqObject(id, 0);
    if (scene == nullptr) continue;
    // Every built class answers the base operations.
    EXPECT_EQ(scene->Init(0, ""), 0);
    scene->PreUpdate();
    scene->Update();
    scene->PostUpdate();
    scene->PreDraw();
    scene->Draw();
    scene->PostDraw();
    EXPECT_EQ(scene->Exit(), 0);
    delete scene;
  }
}

TEST_F(SceneFactoryTest, FadeLayerRequestedTwiceIsFresh) {
  layers.Layer(5).SetNextSeq(0, kScenePost, nullptr);
  layers.Update();
  CPostSeq* first = CPostSeq::Of(layers);
  ASSERT_NE(first, nullptr);
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeHold, first, 30);
  layers.Layer(5).SetNextSeq(0, kScenePost, nullptr);
  layers.Update();
  CPostSeq* second = CPostSeq::Of(layers);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->fadeType, CPostSeq::kFadeNone);
  EXPECT_EQ(second->currentColour, 0u);
}

TEST_F(SceneFactoryTest, RegistrationOnlyForIdsOfTheTable) {
  hgtools::LogCapture log;
  EXPECT_FALSE(RegisterSceneClass<CAnteSeq>(27));
  EXPECT_FALSE(RegisterSceneClass<CAnteSeq>(1));
  EXPECT_EQ(log.Count(), 2u);
  EXPECT_STREQ(SceneClassName(65), "CknighTotalResult");
  EXPECT_EQ(SceneClassName(95), nullptr);
}

}  // namespace
