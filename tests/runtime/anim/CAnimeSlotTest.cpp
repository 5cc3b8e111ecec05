// Animation slots: selecting animations, stepping rows of each type, the event callback, drawing, and the run that meets the table's end.
#include <vector>

#include "tests/runtime/anim/AnimeFixture.h"
#include "tools/writers/LogCapture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace c_anime_slot_test {
namespace {

using namespace animtest;

struct Event {
  int step;
  int value;
};

class CAnimeSlotTest : public AnimeTest {
 protected:
  // Steps the slot count times; the frame after each step, and the events told on the way.
  std::vector<int> Run(CAnimeSlot* slot, int count) {
    slot->SetCallback(
        [](CAnimeSlot*, int event, uintptr_t self) {
          auto* test = reinterpret_cast<CAnimeSlotTest*>(self);
          test->events_.push_back({test->step_, event});
        },
        reinterpret_cast<uintptr_t>(this));
    std::vector<int> frames;
    for (int i = 0; i < count; ++i) {
      step_ = i + 1;
      EXPECT_EQ(slot->Step(), 0);
      frames.push_back(slot->Frame());
    }
    return frames;
  }

  std::vector<Event> events_;
  int step_ = 0;
};

TEST_F(CAnimeSlotTest, ALoopShowsEachRowForItsHoldAndTellsEveryEvent) {
  Load(AnimationTableWriter().Add("Walk", {Cell(0, 3, kNext, 10), Cell(16, 3, kLoop, 20)}));
  CAnimeSlot* slot = Play("Walk");
  EXPECT_EQ(slot->GetFlags(), CAnimeSlot::kActive | CAnimeSlot::kDrawn | CAnimeSlot::kPlaying);
  // The first row also counts the step it was selected in; every later row is shown for 3 steps.
  EXPECT_EQ(Run(slot, 13), (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0}));
  ASSERT_EQ(events_.size(), 4u);
  EXPECT_EQ(events_[0].step, 4);
  EXPECT_EQ(events_[0].value, 10);
  EXPECT_EQ(events_[1].step, 7);
  EXPECT_EQ(events_[1].value, 20);
  EXPECT_EQ(events_[3].step, 13);
  // A new row's rectangle is applied: a whole picture counts in half-size units.
  EXPECT_EQ(Source(), (TexRect{0, 0, 32, 32}));
  Run(slot, 3);
  EXPECT_EQ(Source(), (TexRect{32, 0, 32, 32}));
}

TEST_F(CAnimeSlotTest, AnEndRowFreesTheSlotAndItIsNoLongerDrawn) {
  Load(AnimationTableWriter().Add("Flash", {Cell(0, 1, kEnd, 5)}));
  CAnimeSlot* slot = Play("Flash");
  Run(slot, 1);
  slot->Draw();
  EXPECT_EQ(manager_->PacketCount(), 1);
  Run(slot, 1);
  EXPECT_EQ(slot->GetFlags(), 0u);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].value, 5);
  slot->Draw();
  EXPECT_EQ(manager_->PacketCount(), 1);
  EXPECT_EQ(pool_.Add(&table_, drawable_, "again"), 0);  // free to take again
}

TEST_F(CAnimeSlotTest, AStopRowKeepsItsFrameShownAndStopsTheClock) {
  Load(AnimationTableWriter().Add("Pop", {Cell(0, 0, kNext), Cell(16, 2, kStop, 7)}));
  CAnimeSlot* slot = Play("Pop");
  EXPECT_EQ(Run(slot, 1), std::vector<int>{1});  // a hold of 0 is due on its first step
  Run(slot, 5);
  EXPECT_EQ(slot->Frame(), 1);
  EXPECT_EQ(slot->Tick(), 0);
  EXPECT_EQ(slot->GetFlags(), CAnimeSlot::kActive | CAnimeSlot::kDrawn);
  EXPECT_EQ(events_.size(), 1u);  // told once, then no longer stepped
  slot->Draw();
  EXPECT_EQ(manager_->PacketCount(), 1);
}

TEST_F(CAnimeSlotTest, AScrollRowMovesTheWindowEachStepAndTheNextScrollGoesOnFromThere) {
  const AnimationFrame slide{.u = 1, .w = 2, .hold = 10, .type = kScroll};
  const AnimationFrame still{.hold = 0, .type = kScroll};
  Load(AnimationTableWriter().Add("Slide", {Cell(32, 0, kNext), slide, still, Cell(64, 9, kStop)}));
  CAnimeSlot* slot = Play("Slide");
  Run(slot, 1);  // the scroll row starts from the rectangle the last row left
  EXPECT_EQ(slot->Frame(), 1);
  EXPECT_EQ(Source(), (TexRect{32, 0, 16, 16}));
  for (int step = 1; step <= 9; ++step) {
    Run(slot, 1);
    EXPECT_EQ(Source(), (TexRect{32.0f + step, 0, 16.0f + 2 * step, 16}));
    EXPECT_EQ(Size().width, 16.0f + 2 * step);
  }
  Run(slot, 1);  // due: a scroll row without movement starts, and applies nothing
  EXPECT_EQ(slot->Frame(), 2);
  EXPECT_EQ(Source(), (TexRect{41, 0, 34, 16}));
  Run(slot, 1);  // a plain row applies its own rectangle again
  EXPECT_EQ(slot->Frame(), 3);
  EXPECT_EQ(Source(), (TexRect{128, 0, 32, 32}));
}

TEST_F(CAnimeSlotTest, SetAnimeRestartsUnlessKeptAndRefusesUnknownNames) {
  Load(AnimationTableWriter()
           .Add("Walk", {Cell(0, 1, kNext), Cell(16, 1, kLoop)})
           .Add("Run", {AnimationFrame{.u = 5, .v = 6, .w = 7, .h = 8, .hold = 1, .type = kLoop,
                                       .owner = {1.5f, 2.5f, 3.5f}}}));
  CAnimeSlot* slot = Play("Walk");
  Run(slot, 2);
  ASSERT_EQ(slot->Frame(), 1);
  EXPECT_TRUE(slot->SetAnime("Walk", true));
  EXPECT_EQ(slot->Frame(), 1);  // kept
  EXPECT_TRUE(slot->SetAnime("Walk"));
  EXPECT_EQ(slot->Frame(), 0);  // restarted
  EXPECT_EQ(slot->Tick(), 0);

  EXPECT_FALSE(slot->SetAnime("walk"));  // names compare exactly
  EXPECT_FALSE(slot->SetAnime(""));      // the unnamed rows inside a run are no animations
  EXPECT_STREQ(slot->GetAnime()->name, "Walk");

  // The first row as it stands: size and source unconverted, owner values taken.
  slot->SetFlags(CAnimeSlot::kActive | CAnimeSlot::kHidden | CAnimeSlot::kPaused);
  EXPECT_TRUE(slot->SetAnime("Run"));
  EXPECT_EQ(slot->GetFlags(), CAnimeSlot::kActive | CAnimeSlot::kDrawn | CAnimeSlot::kPlaying);
  EXPECT_EQ(Source(), (TexRect{5, 6, 7, 8}));
  EXPECT_EQ(Size(), (TexRect{0, 0, 7, 8}));
  EXPECT_FLOAT_EQ(slot->RowValues()[2], 3.5f);

  // Keep with nothing selected yet selects.
  CAnimeSlot* fresh = nullptr;
  pool_.AddAndGet(&table_, drawable_, "fresh", &fresh);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetAnime(), nullptr);
  EXPECT_TRUE(fresh->SetAnime("Run", true));
  EXPECT_STREQ(fresh->GetAnime()->name, "Run");
}

TEST_F(CAnimeSlotTest, PausedHiddenAndUnboundSlots) {
  Load(AnimationTableWriter().Add("Walk", {Cell(0, 1, kNext), Cell(16, 1, kLoop)}));
  CAnimeSlot* slot = Play("Walk");
  slot->SetFlags(slot->GetFlags() | CAnimeSlot::kPaused);
  EXPECT_EQ(Run(slot, 4), (std::vector<int>{0, 0, 0, 0}));
  slot->SetFlags(slot->GetFlags() & ~CAnimeSlot::kPaused);
  EXPECT_EQ(Run(slot, 2), (std::vector<int>{0, 1}));

  slot->SetFlags(slot->GetFlags() | CAnimeSlot::kHidden);
  slot->Update();
  EXPECT_EQ(manager_->PacketCount(), 0);
  EXPECT_EQ(slot->Frame(), 0);  // hidden slots still step

  CAnimeSlot unbound;
  EXPECT_EQ(unbound.Step(), -1);
  EXPECT_EQ(unbound.ApplyFrame(), (TexRect{}));
  unbound.Bind(&table_, nullptr, "no drawable");
  EXPECT_TRUE(unbound.SetAnime("Walk"));
  EXPECT_EQ(unbound.Step(), -1);
  EXPECT_EQ(unbound.SetFrame(unbound.CurrentRow()), (TexRect{}));
}

// A run carries on into the rows that follow it until a stop, end or loop; one
// that meets the table's last row stops there rather than read past the table.
TEST_F(CAnimeSlotTest, ARunStopsAtTheLastRowOfTheTable) {
  Load(AnimationTableWriter()
           .Add("First", {Cell(0, 1, kNext)})
           .Add("Last", {Cell(16, 1, kNext, 3), Cell(32, 1, kNext, 4)}));
  CAnimeSlot* slot = Play("First");
  EXPECT_EQ(Run(slot, 8), (std::vector<int>{0, 1, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(slot->GetFlags(), CAnimeSlot::kActive | CAnimeSlot::kDrawn);
  EXPECT_EQ(Source(), (TexRect{64, 0, 32, 32}));
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[1].value, 4);  // the last row's time was up all the same
}

// Only tables of 72-byte frames are read: the loader refuses others, and a
// slot handed one anyway finds no animation in it.
TEST_F(CAnimeSlotTest, TablesOfOtherRecordsAreRefused) {
  hgtools::LogCapture log;
  hgtools::TableWriter wide(76);
  wide.Add(std::vector<uint8_t>(76, 'A'));
  hgtools::ContainerWriter list;
  list.Add("wide", "", wide.Bytes());
  table_.Storage().Assign(list.Bytes());
  EXPECT_FALSE(table_.LoadChecked("wide.dat", kAnimationRowSize, "tagAnimationTable"));
  EXPECT_EQ(log.Count(), 1u);

  ASSERT_TRUE(table_.Load("wide.dat"));
  CAnimeSlot slot;
  slot.Bind(&table_, drawable_, "wide");
  EXPECT_FALSE(slot.SetAnime("AAAAAAAAAAAAAAAAAAA"));
  EXPECT_EQ(slot.Step(), 0);
  EXPECT_EQ(slot.GetAnime(), nullptr);
}

TEST_F(CAnimeSlotTest, AnimationNamesEndInsideTheirField) {
  tagAnimationTable unterminated = AnimationTableWriter::Row("", Cell(0, 1, kLoop));
  std::fill(std::begin(unterminated.name), std::end(unterminated.name), 'N');
  Load(AnimationTableWriter().AddRow(unterminated).Add("Named", {Cell(16, 1, kLoop)}));
  CAnimeSlot* slot = Play("Named");
  EXPECT_FALSE(slot->SetAnime(std::string(20, 'N').c_str()));
  EXPECT_FALSE(slot->SetAnime(std::string(20, 'N').append("Named").c_str()));
  EXPECT_STREQ(slot->GetAnime()->name, "Named");
}

}  // namespace
}  // namespace c_anime_slot_test
