// Animation pools: taking and freeing slots, finding them by name, stepping and drawing them all, and the sample data's shared animations.
#include "compat/win32/Path.h"
#include "tests/runtime/anim/AnimeFixture.h"
#include "tests/support/SampleData.h"
#include "tools/writers/LogCapture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace c_anime_pool_test {
namespace {

using namespace animtest;

class CAnimePoolTest : public AnimeTest {};

TEST_F(CAnimePoolTest, SlotsAreTakenInOrderUntilTheFullPoolRefuses) {
  pool_.Create(2);
  CAnimeSlot* first = nullptr;
  EXPECT_EQ(pool_.AddAndGet(&table_, drawable_, "a", &first), 0);
  ASSERT_EQ(first, pool_.Slot(0));
  EXPECT_EQ(first->GetFlags(), CAnimeSlot::kActive);
  EXPECT_EQ(first->scale, 1);
  EXPECT_EQ(pool_.Add(&table_, drawable_, "b"), 1);
  CAnimeSlot* none = first;
  EXPECT_EQ(pool_.AddAndGet(&table_, drawable_, "c", &none), -1);
  EXPECT_EQ(none, nullptr);

  EXPECT_EQ(pool_.Find("b"), pool_.Slot(1));
  EXPECT_EQ(pool_.Find("B"), nullptr);
  EXPECT_EQ(pool_.Find("c"), nullptr);
  EXPECT_EQ(pool_.Slot(2), nullptr);
  EXPECT_EQ(pool_.Slot(-1), nullptr);

  first->scale = 3;
  pool_.Free(0);
  pool_.Free(7);  // nothing outside the pool
  EXPECT_EQ(first->GetFlags(), 0u);
  EXPECT_STREQ(first->Name(), "");
  EXPECT_EQ(pool_.Add(&table_, drawable_, std::string(80, 'n').c_str()), 0);
  EXPECT_EQ(first->scale, 1);
  EXPECT_EQ(std::string(first->Name()), std::string(63, 'n'));

  pool_.SetHighDefinition(true);
  EXPECT_TRUE(pool_.Slot(1)->highDefinition);
  pool_.Create(0);
  EXPECT_EQ(pool_.Count(), 0);
  EXPECT_EQ(pool_.Add(&table_, drawable_, "x"), -1);
}

TEST_F(CAnimePoolTest, UpdateStepsEverySlotAndDrawsTheShownOnes) {
  Load(AnimationTableWriter().Add("Walk", {Cell(0, 1, kNext), Cell(16, 1, kLoop)}));
  CDrawTex* other = manager_->CreateDrawTex(0, kOwner);
  CAnimeSlot* shown = Play("Walk");
  CAnimeSlot* hidden = nullptr;
  pool_.AddAndGet(&table_, other, "hidden", &hidden);
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(hidden->SetAnime("Walk"));
  hidden->SetFlags(hidden->GetFlags() | CAnimeSlot::kHidden);
  pool_.Add(&table_, other, "taken, nothing selected");

  pool_.Update();
  pool_.Update();
  EXPECT_EQ(manager_->PacketCount(), 2);  // the shown slot, twice
  EXPECT_EQ(shown->Frame(), 1);
  EXPECT_EQ(hidden->Frame(), 1);
  pool_.Step();  // stepped, and not drawn
  EXPECT_EQ(manager_->PacketCount(), 2);
  EXPECT_EQ(shown->Frame(), 0);
}

// The shared animations the sample data gives the UI designs: one that loops,
// one that plays once and frees its slot, and one that stops on its last frame.
TEST(SampleAnimations, TheCommonTableLoopsEndsAndStops) {
  const std::filesystem::path previousRoot = compat::GameRoot();
  compat::SetGameRoot(hgtest::SampleDataFolder());
  hgtools::LogCapture log;
  Global* global = Global::GetInstance();
  global->Init();
  global->LoadCommonAnimTbl();
  ASSERT_NE(global->commonAnim, nullptr);
  ASSERT_NE(global->heroAnim, nullptr);

  CDrawTex* drawable = global->drawMgr->CreateDrawTex(0, 0x55AA0000u);
  CAnimePool pool(32);
  struct Expected {
    const CCscvTable* table;
    const char* name;
    uint32_t flagsAfter;  // 100 steps later
  };
  const Expected expected[] = {
      {global->commonAnim, "UI_Loop", CAnimeSlot::kActive | CAnimeSlot::kDrawn | CAnimeSlot::kPlaying},
      {global->commonAnim, "UI_Flash", 0},
      {global->commonAnim, "UI_Pop", CAnimeSlot::kActive | CAnimeSlot::kDrawn},
      {global->heroAnim, "HeroDown", CAnimeSlot::kActive | CAnimeSlot::kDrawn | CAnimeSlot::kPlaying},
      {global->heroAnim, "HeroStop", CAnimeSlot::kActive | CAnimeSlot::kDrawn},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    CAnimeSlot* slot = nullptr;
    pool.AddAndGet(e.table, drawable, e.name, &slot);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->SetAnime(e.name));
    // Every rectangle lies on a 256 x 256 sheet, in half-size units or in its own pixels.
    for (int step = 0; step < 100; ++step) {
      const tagAnimationTable* row = slot->CurrentRow();
      ASSERT_NE(row, nullptr);
      EXPECT_GE(row->u, 0);
      EXPECT_GE(row->v, 0);
      EXPECT_LE(2 * (row->u + row->w), 256);
      EXPECT_LE(2 * (row->v + row->h), 256);
      slot->Step();
    }
    EXPECT_EQ(slot->GetFlags(), e.flagsAfter);
  }
  delete drawable;
  EXPECT_EQ(log.Count(), 0u);
  Global::DeleteInstance();
  compat::SetGameRoot(previousRoot);
}

}  // namespace
}  // namespace c_anime_pool_test
