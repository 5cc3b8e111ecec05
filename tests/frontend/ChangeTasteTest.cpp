// Tests of the look switch in the running game: the reload in the other look, the kept slots, one main texture a frame, the stored look and a switch left early.
#include "frontend/ChangeTaste.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "compat/steam/SteamApi.h"
#include "compat/win32/FileRead.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/support/HeadlessGame.h"

namespace {

using MainTextures = std::array<const void*, CWin32Graphics::kSlotCount>;

// game_ is built before synchronous reads are switched on and destroyed after the worker mode is
// back. Only what runs between the two, such as the game's start in StartSwitch, has them.
class ChangeTasteInGame : public ::testing::Test {
 protected:
  ChangeTasteInGame() : game_(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None}) {
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  }
  ~ChangeTasteInGame() override { compat::SetOverlappedMode(compat::OverlappedMode::Worker); }

  // The frame after the request makes the scene, so Scene() is valid on success. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  void StartSwitch() {
    ASSERT_TRUE(game_.Start());
    game_.State()->seqManager->Layer(1).SetNextSeq(0, ChangeTaste::kSceneId, "");
    game_.Frame();
    ASSERT_NE(Scene(), nullptr);
  }
  // Null once layer 1 holds another scene or none, which the tests use to see that the switch is
  // gone.
  ChangeTaste* Scene() { return dynamic_cast<ChangeTaste*>(game_.State()->seqManager->Layer(1).scene); }
  static MainTextures Textures() {
    MainTextures textures{};
    for (int slot = 0; slot < CWin32Graphics::kSlotCount; ++slot) {
      textures[slot] = CWin32Graphics::Instance()->GetTexture(slot);
    }
    return textures;
  }
  // A stat that can't be read leaves -1, which matches neither look.
  static int32_t StoredLook() {
    int32_t look = -1;
    compat::steam::SteamUserStats()->GetStat(ChangeTaste::kStatName, &look);
    return look;
  }

  hgtest::HeadlessGame game_;
};

TEST_F(ChangeTasteInGame, TheSwitchReloadsOneMainTextureAFrameKeepsItsSlotsAndStoresTheNewLook) {
  ASSERT_FALSE(IsClassicLook());
  StartSwitch();
  EXPECT_TRUE(IsClassicLook());
  const MainTextures before = Textures();
  // Empty and kept slots are left out, so this is the least number of textures to make again.
  int resident = 0;
  for (int slot = 0; slot <= ChangeTaste::kLastSlot; ++slot) {
    if (before[slot] != nullptr && !ChangeTaste::IsKeptSlot(slot)) ++resident;
  }
  ASSERT_GT(resident, 1) << "the sample data hold textures to reload";
  ASSERT_NE(before[98], nullptr) << "a kept slot holds a texture";

  MainTextures previous = before;
  int frames = 0;
  // Stops at the request for the title host, a frame before the host replaces the switch, so
  // Scene() can still be asked for its totals below.
  while (game_.Layers()[1].requestedSceneId != kSceneTitleControl && frames < 600) {
    game_.Frame();
    ++frames;
    const MainTextures now = Textures();
    int changed = 0;
    // Each comparison adds 0 or 1, so this counts the slots whose texture address changed in this
    // one frame.
    for (int slot = 0; slot <= ChangeTaste::kLastSlot; ++slot) changed += now[slot] != previous[slot];
    EXPECT_LE(changed, 1) << "frame " << frames;
    previous = now;
  }
  EXPECT_GE(frames, resident);
  EXPECT_EQ(game_.Layers()[1].requestedSceneId, kSceneTitleControl);
  EXPECT_EQ(game_.Layers()[1].requestInt, 7);
  for (int layer : {2, 3, 4}) EXPECT_EQ(game_.Layers()[layer].requestedSceneId, kSceneEmpty) << layer;
  for (int slot : {79, 80, 81, 82, 92, 98, 100, 101}) EXPECT_EQ(previous[slot], before[slot]) << slot;
  // Every resident texture outside the kept slots was made again (packs count
  // too); comparing addresses would not tell, as a new texture may take the
  // freed one's place.
  EXPECT_GE(Scene()->Total(), resident);
  EXPECT_EQ(Scene()->Done(), Scene()->Total());

  game_.Frame();  // the title host replaces the switch
  EXPECT_EQ(Scene(), nullptr);
  EXPECT_TRUE(IsClassicLook());
  EXPECT_EQ(StoredLook(), 1);
}

TEST_F(ChangeTasteInGame, ASwitchLeftBeforeItsReloadEndedKeepsAndStoresTheOldLook) {
  StartSwitch();
  game_.Frames(2);
  // Guards the premise: from state 4 on, the switch would no longer count as left early.
  ASSERT_LT(Scene()->CurrentState(), 4);
  EXPECT_TRUE(IsClassicLook());
  game_.State()->seqManager->Layer(1).SetNextSeq(0, kSceneEmpty, "");
  game_.Frame();
  EXPECT_EQ(Scene(), nullptr);
  EXPECT_FALSE(IsClassicLook());
  EXPECT_EQ(StoredLook(), 0);
}

// The object is made and destroyed without being started, so its destructor must have no look to
// put back.
TEST(ChangeTaste, ASwitchNeverStartedLeavesTheLookAlone) {
  { ChangeTaste unused; }
  EXPECT_FALSE(IsClassicLook());
}

}  // namespace
