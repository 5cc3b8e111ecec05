// A hero dressed from the sample item table, composed from its part sheets, walks across a tile map towards a standing horse under the hero mode's root; the running game's frame matches its stored picture.
#include <gtest/gtest.h>

#include <memory>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/load/CToviInitializer.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/util/cMovableNode.h"
#include "tests/game/FreeSceneIds.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/QuestEntry.h"
#include "tests/support/StoredPicture.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"
#include "world/map/CMapChip.h"

namespace {

using gametest::kPrototypeMenuSceneId;
constexpr const char* kHeroOnMapPicture = "tests/data/hero_on_map.png";

// Stands in for the field scene until the hero mode has one: loads the
// hero's part sheets as the mode root will, dresses a hero and walks it east.
class HeroWalkScene final : public CSeqSkeleton {
 public:
  int Init(int, const char*) override {
    Global* global = Global::GetInstance();
    global->LoadTexList(1);
    CToviInitializer queue;
    CToviInitializer::EntryFixedTextures(queue);
    while (queue.Process(8, 0) > 0) {
    }
    map_.Init(CMapChip::kStyleLarge);
    map_.Load("res/mapdata/yushaMap/Title_map.smp", 64, 64, CMapChip::kHero, CMapChip::kCommonGroundSheet,
              CMapChip::kCommonObjectSheet);
    items_.LoadChecked("Item.dat", sizeof(DoriItemRow), "tagCscvItemTable");
    DoriQuestRoot* root = DoriQuestRoot::Find();
    if (root != nullptr) {
      root->State().itemTable = &items_;
      root->State().maps[0] = &map_;
      root->State().currentMap = 0;
    }
    hero_ = std::make_unique<CCharDoriPlayer>(&items_, 0);
    for (int item : {97, 129, 161, 33, 193}) hero_->EquipItem(item);
    hero_->RefreshStatus();
    // A horse left standing a few tiles ahead; its standing picture is built
    // as the mode builds a mount's pictures when one is won.
    CWin32Graphics::Instance()->BuildCatByName(57, "ride01");
    hero_->BoardRide(reinterpret_cast<const DoriItemRow*>(items_.GetData(224)), 13, 6, false);
    hero_->SetDirection(1);
    hero_->SetPos(320.0f, 400.0f);
    hero_->GetNode()->MoveToSpeed(960.0f, 400.0f, 4.0f);
    return 0;
  }
  int Exit() override {
    if (DoriQuestRoot* root = DoriQuestRoot::Find()) {
      root->State().itemTable = nullptr;
      root->State().maps[0] = nullptr;
    }
    hero_.reset();
    return 0;
  }
  int Update() override {
    hero_->GetNode()->Update();
    hero_->UpdateField();
    return 0;
  }
  int Draw() override {
    map_.Draw(0xFFFFFFFFu, 0);
    hero_->PlaceField();
    return 0;
  }
  CCharDori* Hero() const { return hero_.get(); }

 private:
  CMapChip map_;
  CCscvTable items_;
  std::unique_ptr<CCharDori> hero_;
};

TEST(HeroOnMap, AHeroComposedFromItsPartsWalksAcrossAMapAndMatchesItsStoredPicture) {
  struct Forget {
    ~Forget() { UnregisterSceneClass(kPrototypeMenuSceneId); }
  } forget;
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::OpenGL});
  ASSERT_TRUE(game.Start());
  // After start-up, so the game's own class for the id does not take it back.
  ASSERT_TRUE(RegisterSceneClass<HeroWalkScene>(kPrototypeMenuSceneId));
  game.Frame();
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  game.Frame();
  ASSERT_NE(DoriQuestRoot::Find(), nullptr);
  // A new save's root asks for the naming first; the host takes its place.
  ASSERT_TRUE(hgtest::RunUntilQuestEntered(game));
  game.State()->seqManager->Layer(2).SetNextSeq(0, kPrototypeMenuSceneId, "");
  game.Frames(23);
  auto* scene = dynamic_cast<HeroWalkScene*>(game.State()->seqManager->SceneOf(2));
  ASSERT_NE(scene, nullptr);
  // Walking: it has left its start and its drawer shows a moving frame.
  EXPECT_GT(scene->Hero()->GetX(), 320.0f);
  EXPECT_EQ(scene->Hero()->GetDrawDori()->Parts(), scene->Hero()->GetDrawDori()->FieldCache());
  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  ASSERT_EQ(picture.width, 1280u);
  hgtest::ExpectNearStoredPicture(picture, kHeroOnMapPicture, 20000);
  EXPECT_EQ(game.LogCount("refused"), 0u);
}

}  // namespace
