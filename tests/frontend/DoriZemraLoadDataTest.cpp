// Tests of the per-mode loading scenes: the packs each mode reads, what the hero's first and later loads queue, skipping a resident mode, the layout flag and the scenes in the running game.
#include "frontend/DoriZemraLoadData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/win32/FileRead.h"
#include "frontend/CPreTitle.h"
#include "runtime/FrontEndValues.h"
#include "runtime/data/DataContext.h"
#include "runtime/load/CToviInitializerASync.h"
#include "runtime/sound/CSoundMgr.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/HeadlessGame.h"
#include "tools/writers/ContainerWriter.h"

namespace {

using tablestest::TexRow;
using Packs = std::array<std::string, 4>;

std::unique_ptr<DoriZemraLoadData> MakeLoadScene(int sceneId) {
  switch (sceneId) {
    case SatanZemraLoadData::kSceneId:
      return std::make_unique<SatanZemraLoadData>();
    case PrincessZemraLoadData::kSceneId:
      return std::make_unique<PrincessZemraLoadData>();
    case KnightZemraLoadData::kSceneId:
      return std::make_unique<KnightZemraLoadData>();
    default:
      return std::make_unique<DoriZemraLoadData>();
  }
}

// The shared values start clear and are given back clear.
struct FrontEndValuesReset {
  FrontEndValuesReset() { Clear(); }
  ~FrontEndValuesReset() { Clear(); }
  static void Clear() {
    g_loadedMode = kLoadedNone;
    g_modeDataLoadedOnce = false;
  }
};

class LoadSceneTest : public servicestest::GlobalFixture {
 protected:
  LoadSceneTest() {
    AddDrawing();
    AddLayers();
  }
  ~LoadSceneTest() override { SetDataContext(DataContext{}); }

  static void SetLanguage(std::optional<int> index) {
    SetDataContext(DataContext{.languageIndex = [index] { return index; }});
  }
  // The hero's texture list: a model sheet the packs carry and a plain picture.
  void GiveHeroList() {
    hgtools::TableWriter writer(sizeof(TEX_LIST));
    writer.AddRecord(TexRow(10, "res/texture/yushaTex/monsters", "sougen.png"));
    writer.AddRecord(TexRow(40, "res/texture/yushaTex/field", "field.png"));
    global_->texLists[1] = new CCscvTable();
    global_->texLists[1]->Storage().Assign(
        hgtools::ContainerWriter().Add("DoriTexList", "", writer.Bytes()).Bytes());
    ASSERT_TRUE(global_->texLists[1]->Load("DoriTexList.dat"));
  }
  bool FadeRuns() { return FadeLayer()->fadeType != CPostSeq::kFadeNone; }
  int Requested(int layer) { return global_->seqManager->Layer(layer).requestedSceneId; }

  FrontEndValuesReset values_;
  hgtools::LogCapture log_;  // the fixture has no loading picture to read
};

TEST_F(LoadSceneTest, EachModeReadsTheCommonPacksAndItsOwnInTheGamesLanguage) {
  struct Case {
    int sceneId;
    std::optional<int> language;
    Packs packs;
  };
  const std::string common = "res\\texture\\commonTex\\commonTex.bin";
  const std::string mapChips = "res\\texture\\commonTex\\mapchips.bin";
  const std::vector<Case> cases = {
      {81, 0, {common, "res\\texture\\commonTex\\Lan_eng.bin", mapChips, ""}},
      {81, std::nullopt, {common, "res\\texture\\commonTex\\Lan_eng.bin", mapChips, ""}},
      {81, 7, {common, "", mapChips, ""}},
      {82, 0, {common, "res\\texture\\commonTex\\Lan_eng.bin", "res\\texture\\maouTex\\maouTex.bin",
               "res\\texture\\maouTex\\maou_eng.bin"}},
      {82, 1, {common, "res\\texture\\commonTex\\Lan_jpn.bin", "res\\texture\\maouTex\\maouTex.bin",
               "res\\texture\\maouTex\\maou_jpn.bin"}},
      {83, 2, {common, "res\\texture\\commonTex\\Lan_fch.bin", "res\\texture\\oujoTex\\oujoTex.bin",
               "res\\texture\\oujoTex\\oujo_fch.bin"}},
      {83, 3, {common, "res\\texture\\commonTex\\Lan_gmn.bin", "res\\texture\\oujoTex\\oujoTex.bin",
               "res\\texture\\oujoTex\\oujo_gmn.bin"}},
      {84, 4, {common, "res\\texture\\commonTex\\Lan_itl.bin", "res\\texture\\kishiTex\\kishiTex.bin",
               "res\\texture\\kishiTex\\kishi_itl.bin"}},
      {84, 5, {common, "res\\texture\\commonTex\\Lan_spn.bin", "res\\texture\\kishiTex\\kishiTex.bin",
               "res\\texture\\kishiTex\\kishi_spn.bin"}},
      // A language without data reads neither language pack.
      {84, 6, {common, "", "res\\texture\\kishiTex\\kishiTex.bin", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sceneId) + " language " + std::to_string(c.language.value_or(-1)));
    SetLanguage(c.language);
    EXPECT_EQ(MakeLoadScene(c.sceneId)->PackNames(), c.packs);
  }
}

TEST_F(LoadSceneTest, TheHerosFirstLoadQueuesItsPacksAndTheBuiltInTexturesLaterOnesOnlyItsOwnFiles) {
  GiveHeroList();
  {
    DoriZemraLoadData scene;
    scene.Init(7, "");
    scene.Update();
    ASSERT_NE(scene.Loader(), nullptr);
    EXPECT_EQ(scene.CurrentState(), DoriZemraLoadData::kWait);
    EXPECT_TRUE(FadeRuns());
    // The sound list, the list's two files, the list again for its packed
    // rows and the 21 built-in textures.
    EXPECT_EQ(scene.Loader()->Count(), 1 + 2 + 2 + 21);
    EXPECT_EQ(scene.Loader()->At(0).type, LoadEntry::kSEList);
    EXPECT_STREQ(scene.Loader()->At(0).path, "DoriSE.dat");
    // The model sheet was renamed to its pack before it was queued.
    EXPECT_EQ(scene.Loader()->At(1).type, LoadEntry::kPacked);
    EXPECT_STREQ(scene.Loader()->At(1).path, "res/texture/yushaTex/monsters/sougen.bin");
    EXPECT_EQ(scene.Loader()->At(2).type, LoadEntry::kImageFile);
  }
  FadeLayer()->fadeType = CPostSeq::kFadeNone;
  g_modeDataLoadedOnce = true;
  DoriZemraLoadData later;
  later.Init(0, "");
  later.Update();
  ASSERT_NE(later.Loader(), nullptr);
  EXPECT_EQ(later.Loader()->Count(), 1 + 2);
}

TEST_F(LoadSceneTest, AResidentModeAsksForItsTargetInItsFirstUpdateOnceNoFadeRuns) {
  g_loadedMode = kLoadedEvilLord;
  g_modeDataLoadedOnce = true;
  FadeLayer()->fadeType = CPostSeq::kFadeOut;
  SatanZemraLoadData scene;
  scene.Init(0, "");
  scene.Update();
  EXPECT_EQ(scene.CurrentState(), DoriZemraLoadData::kStart);
  EXPECT_EQ(Requested(2), 0);

  FadeLayer()->fadeType = CPostSeq::kFadeNone;
  scene.Update();
  EXPECT_EQ(scene.CurrentState(), DoriZemraLoadData::kDone);
  EXPECT_EQ(scene.Loader(), nullptr);
  EXPECT_FALSE(FadeRuns());
  EXPECT_EQ(Requested(2), kSceneEmpty);
  EXPECT_EQ(Requested(3), kSceneEmpty);
  EXPECT_EQ(Requested(4), kSceneEmpty);
  // No loading picture either.
  const int packets = global_->drawMgr->PacketCount();
  scene.Draw();
  EXPECT_EQ(global_->drawMgr->PacketCount(), packets);
}

TEST_F(LoadSceneTest, TheHeroLoadsInFullUntilItsFirstLoadHasEnded) {
  g_loadedMode = kLoadedHero;
  DoriZemraLoadData first;
  first.Init(7, "");
  first.Update();
  EXPECT_EQ(first.CurrentState(), DoriZemraLoadData::kWait);

  // Resident and loaded once: straight to the start menu.
  FadeLayer()->fadeType = CPostSeq::kFadeNone;
  g_modeDataLoadedOnce = true;
  DoriZemraLoadData again;
  again.Init(7, "");
  again.Update();
  EXPECT_EQ(again.CurrentState(), DoriZemraLoadData::kDone);
  EXPECT_EQ(Requested(2), 7);
}

TEST_F(LoadSceneTest, TheSmallLayoutIsOffWhileASceneRunsAndOnlyAFinishedLoadIsRecorded) {
  for (int sceneId : {81, 82, 83, 84}) {
    SCOPED_TRACE(sceneId);
    FrontEndValuesReset::Clear();
    for (bool small : {true, false}) {
      graphics_.SetClassicGraphics(small);
      std::unique_ptr<DoriZemraLoadData> scene = MakeLoadScene(sceneId);
      scene->Init(0, "");
      EXPECT_FALSE(graphics_.ClassicGraphics());
      // Taken away before its load ended: nothing became resident.
      scene->Exit();
      EXPECT_EQ(graphics_.ClassicGraphics(), small);
      EXPECT_EQ(g_loadedMode, kLoadedNone);
    }
    std::unique_ptr<DoriZemraLoadData> scene = MakeLoadScene(sceneId);
    scene->Init(0, "");
    for (int step = 0; step < 100 && scene->CurrentState() != DoriZemraLoadData::kDone; ++step) {
      FadeLayer()->fadeType = CPostSeq::kFadeNone;
      scene->Update();
    }
    ASSERT_EQ(scene->CurrentState(), DoriZemraLoadData::kDone);
    scene->Exit();
    EXPECT_EQ(g_loadedMode, sceneId - 80);
  }
}

TEST_F(LoadSceneTest, OnlyTheHerosEndMarksTheDataLoadedOnce) {
  for (int sceneId : {82, 83, 84, 81}) {
    std::unique_ptr<DoriZemraLoadData> scene = MakeLoadScene(sceneId);
    scene->Init(0, "");
    EXPECT_TRUE(scene->Finish());
    EXPECT_EQ(g_modeDataLoadedOnce, sceneId == 81) << sceneId;
  }
}

// File reads finish as they start, so a load takes the same frames on any machine.
struct SynchronousReads {
  SynchronousReads() { compat::SetOverlappedMode(compat::OverlappedMode::Synchronous); }
  ~SynchronousReads() { compat::SetOverlappedMode(compat::OverlappedMode::Worker); }
};

// In the running game, on the sample data.
class LoadSceneInGame : public ::testing::Test {
 protected:
  LoadSceneInGame() : game_(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None}) {}

  // Runs the loading scene on layer 2 until it has asked for its target.
  void RunLoadScene(int sceneId) {
    ASSERT_TRUE(game_.Start());
    // A player reaches a mode only from the title's menus, after the title's
    // own load: both loads share the data pack slots, and the title's end
    // would also take layer 2 over from the loading scene.
    ASSERT_TRUE(game_.RunUntil([&] { return game_.Layers()[2].currentSceneId == CPreTitle::kSceneId; }, 600));
    game_.State()->seqManager->Layer(2).SetNextSeq(0, sceneId, "");
    game_.Frame();
    ASSERT_EQ(game_.Layers()[2].currentSceneId, sceneId);
    for (int frame = 0; frame < 600 && game_.Layers()[2].currentSceneId == sceneId; ++frame) game_.Frame();
    EXPECT_EQ(game_.Layers()[2].currentSceneId, kSceneEmpty);
  }
  std::string ModeSEList() const {
    const CCscvTable* table = game_.State()->soundMgr->ModeList().table.get();
    return table != nullptr ? table->GetName() : "";
  }

  SynchronousReads reads_;
  FrontEndValuesReset values_;
  hgtest::HeadlessGame game_;
};

TEST_F(LoadSceneInGame, TheHeroSceneMakesTheHeroDataResidentWithItsPackedModels) {
  RunLoadScene(DoriZemraLoadData::kSceneId);
  EXPECT_EQ(g_loadedMode, kLoadedHero);
  EXPECT_TRUE(g_modeDataLoadedOnce);
  EXPECT_EQ(ModeSEList(), "DoriSE.dat");
  CWin32Graphics& graphics = *CWin32Graphics::Instance();
  // The model sheets came from their packs; the second set's part was left out.
  for (int slot : {10, 11, 12, 13}) EXPECT_FALSE(graphics.Slot(slot).entries.empty()) << slot;
  EXPECT_EQ(graphics.GetTexture(14), nullptr);
  // The town's item icons and news marker are plain pictures beside the packs.
  for (int slot : {62, 65}) EXPECT_NE(graphics.GetTexture(slot), nullptr) << slot;
  EXPECT_EQ(game_.LogCount("head02"), 0u);
  EXPECT_EQ(game_.LogCount("sougen"), 0u);
}

TEST_F(LoadSceneInGame, TheEvilLordSceneLoadsItsSoundsAndPacks) {
  RunLoadScene(SatanZemraLoadData::kSceneId);
  EXPECT_EQ(g_loadedMode, kLoadedEvilLord);
  EXPECT_FALSE(g_modeDataLoadedOnce);
  EXPECT_EQ(ModeSEList(), "SatanSE.dat");
  EXPECT_EQ(game_.LogCount("maou"), 0u);
}

}  // namespace
