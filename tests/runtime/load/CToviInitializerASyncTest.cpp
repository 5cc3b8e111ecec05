// The loading screens' queue: the pack phases, packed textures one overlapped read at a time, the share of work left, and its end.
#include "runtime/load/CToviInitializerASync.h"

#include <algorithm>

#include "compat/win32/FileRead.h"
#include "platform/file/DataPackSlots.h"
#include "tests/runtime/tables/TablesTestSupport.h"

namespace {

using tablestest::Calls;
using tablestest::DataFolderTest;
using tablestest::RecordingTextures;

class AsyncLoadQueueTest : public DataFolderTest {
 protected:
  // The mode is shared by the whole process, and some tests switch it to Held; without this, reads
  // in later tests would wait for someone to complete them.
  ~AsyncLoadQueueTest() override { compat::SetOverlappedMode(compat::OverlappedMode::Worker); }

  // Calls Process until the entries phase, returning how many calls that took.
  static int CallsToEntries(CToviInitializerASync& queue) {
    int calls = 0;
    // The limit of 100 calls ends the loop if the queue never reaches its entries; the callers
    // that expect 9 then fail instead of hanging.
    while (queue.CurrentPhase() != CToviInitializerASync::kEntries && calls < 100) {
      EXPECT_EQ(queue.Process(1, 0), 100);
      ++calls;
    }
    return calls;
  }

  RecordingTextures textures_;
};

// Nine calls pass through the pack phases even with no names set, and the tenth loads the first
// image. Entries are taken from the end, so b.png comes before a.png: one of two left gives 50,
// then 0, and an emptied queue keeps answering 0.
TEST_F(AsyncLoadQueueTest, WithoutNamesEntriesStartOnTheTenthCall) {
  CToviInitializerASync queue;
  queue.Entry(LoadEntry::Image("res/a.png", 1));
  queue.Entry(LoadEntry::Image("res/b.png", 2));
  queue.ResetCount();
  EXPECT_EQ(CallsToEntries(queue), 9);
  EXPECT_TRUE(textures_.calls.empty());
  EXPECT_EQ(queue.Process(1, 0), 50);
  EXPECT_EQ(textures_.calls, (Calls{"CreateTex 2 res/b.png"}));
  EXPECT_EQ(queue.Process(1, 0), 0);
  EXPECT_EQ(queue.Process(1, 0), 0);
}

TEST_F(AsyncLoadQueueTest, PackedTexturesLoadOneOverlappedReadAtATime) {
  CToviInitializerASync queue;
  queue.Entry(LoadEntry::Packed("res/p1.bin", 30));
  queue.Entry(LoadEntry::Image("res/i.png", 5));
  queue.Entry(LoadEntry::Packed("res/p2.bin", 31));
  queue.Entry(LoadEntry::Packed("res/p3.bin", 32));
  // Listed in the order the queue asks, last entry first: p3 and p1 need polling, while p2 is
  // loaded at once.
  textures_.asyncAnswers = {{"res/p3.bin", TextureService::kReadStarted},
                            {"res/p2.bin", TextureService::kLoaded},
                            {"res/p1.bin", TextureService::kReadStarted}};
  // One poll finds the read still going and the next finds it done, hence the two PollSlotLoad
  // calls for slots 32 and 30.
  textures_.pollsPerRead = 1;
  queue.ResetCount();
  EXPECT_EQ(queue.PackedCount(), 3);
  CallsToEntries(queue);

  EXPECT_EQ(queue.Process(1, 0), 100);  // p3's read starts
  EXPECT_EQ(queue.Process(1, 0), 100);  // still reading
  // p3 done; p2 loads at once, p1's read starts
  EXPECT_EQ(queue.Process(1, 0), 100);
  EXPECT_EQ(queue.Process(1, 0), 100);  // still reading
  // Every pack is in: the entries go, packs for free, one image per step.
  EXPECT_EQ(queue.Process(1, 0), 25);
  // At 25 only p1 was left, one entry of four. Its texture is already in, so removing it adds no
  // further texture call.
  EXPECT_EQ(queue.Process(1, 0), 0);
  EXPECT_EQ(textures_.calls, (Calls{"LoadSlotAsync 32 res/p3.bin", "PollSlotLoad 32", "PollSlotLoad 32",
                                    "LoadSlotAsync 31 res/p2.bin", "LoadSlotAsync 30 res/p1.bin", "PollSlotLoad 30",
                                    "PollSlotLoad 30", "CreateTex 5 res/i.png"}));
}

// A refusal because another load is pending must not drop the entry. Each Process call asks again,
// and the answer stays 100 until the load succeeds.
TEST_F(AsyncLoadQueueTest, AnotherPendingSlotLoadIsTriedAgain) {
  CToviInitializerASync queue;
  queue.Entry(LoadEntry::Packed("res/p.bin", 30));
  textures_.asyncAnswers = {{"res/p.bin", TextureService::kAnotherLoadPending}};
  queue.ResetCount();
  CallsToEntries(queue);
  EXPECT_EQ(queue.Process(1, 0), 100);
  EXPECT_EQ(queue.Process(1, 0), 100);
  textures_.asyncAnswers.clear();
  EXPECT_EQ(queue.Process(1, 0), 0);  // loaded at once this time, and the entry is done
  // Two refused attempts and the one that loaded.
  EXPECT_EQ(std::count(textures_.calls.begin(), textures_.calls.end(), "LoadSlotAsync 30 res/p.bin"), 3);
}

TEST_F(AsyncLoadQueueTest, ProgressIsTheShareOfEntriesStillQueued) {
  CToviInitializerASync queue;
  // Three entries make the rounding visible: two left give 200 / 3 = 66, one left gives 100 / 3 =
  // 33.
  for (int i = 0; i < 3; ++i) queue.Entry(LoadEntry::Image(("res/" + std::to_string(i) + ".png").c_str(), i));
  queue.ResetCount();
  EXPECT_EQ(queue.GetProgress(0), 100);
  CallsToEntries(queue);
  EXPECT_EQ(queue.Process(1, 0), 66);
  EXPECT_EQ(queue.Process(1, 0), 33);
  EXPECT_EQ(queue.Process(1, 0), 0);
  // A queue that never had entries answers 100, not 0, and its total of zero must not be divided
  // by.
  CToviInitializerASync empty;
  empty.ResetCount();
  EXPECT_EQ(empty.GetProgress(3), 100);
}

// Callers take 0 to mean finished. With more than 100 entries, a last one would be under one
// percent and round down to 0, so the loop would stop with work still queued.
TEST_F(AsyncLoadQueueTest, ALongQueueAnswersZeroOnlyWhenItIsEmpty) {
  CToviInitializerASync queue;
  for (int i = 0; i < CToviInitializer::kCapacity; ++i) {
    queue.Entry(LoadEntry::Image(("res/" + std::to_string(i) + ".png").c_str(), 1));
  }
  queue.ResetCount();
  CallsToEntries(queue);
  int calls = 0;
  while (queue.Process(1, 0) != 0) ++calls;
  // The call that removes the last entry answers 0 and ends the loop uncounted, hence one less
  // than the capacity.
  EXPECT_EQ(calls, CToviInitializer::kCapacity - 1);
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_EQ(textures_.calls.size(), static_cast<size_t>(CToviInitializer::kCapacity));
}

TEST_F(AsyncLoadQueueTest, NamedPacksAreReadIntoTheirSlotsAndFreedWithTheQueue) {
  // In this mode a read stays pending until CompleteHeldReads, so the test decides when each pack
  // arrives.
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  folder_.Write("res/texture/pack0.bin", hgtools::ContainerWriter().Add("first", "png", "1").Bytes());
  folder_.Write("res/texture/pack2.bin", hgtools::ContainerWriter().Add("third", "png", "3").Bytes());
  {
    CToviInitializerASync queue;
    queue.SetPackName("res/texture/pack0.bin", 0);
    queue.SetPackName("res/texture/pack2.bin", 2);
    // This file is never written, and the log must still be empty at the end, so the name for slot
    // 4 may not lead to a read. Slot 1 is left without a name to show that a gap does not stop
    // pack 2.
    queue.SetPackName("res/texture/ignored.bin", 4);
    queue.Entry(LoadEntry::Image("res/a.png", 1));
    queue.ResetCount();
    EXPECT_EQ(queue.Process(1, 0), 100);  // no index
    EXPECT_EQ(queue.Process(1, 0), 100);  // pack 0 starts
    EXPECT_EQ(queue.Process(1, 0), 100);  // still pending
    compat::CompleteHeldReads();
    // Starts at the three calls made above; the count only limits the loop.
    int calls = 3;
    while (queue.CurrentPhase() != CToviInitializerASync::kEntries && calls < 50) {
      queue.Process(1, 0);
      // Completes whatever read the step has just started; otherwise the queue would stay in the
      // pack phase until the limit.
      compat::CompleteHeldReads();
      ++calls;
    }
    ASSERT_EQ(queue.CurrentPhase(), CToviInitializerASync::kEntries);
    // The entry "first" of type png is found under the folder of its pack, res/texture. Once the
    // queue has gone out of scope, the same lookup must give null.
    EXPECT_NE(FindPackEntry("res/texture/first.png"), nullptr);
    EXPECT_NE(FindPackEntry("res/texture/third.png"), nullptr);
    EXPECT_EQ(queue.Process(1, 0), 0);
  }
  EXPECT_EQ(FindPackEntry("res/texture/first.png"), nullptr);
  EXPECT_EQ(log_.Count(), 0u);
}

// A missing index costs no extra calls: the entries are reached after nine, just as with no names
// set, and the failure shows only in the log.
TEST_F(AsyncLoadQueueTest, AnUnreadablePackIndexDoesNotHoldTheScreen) {
  CToviInitializerASync queue;
  queue.SetIndexName("res/texture/missing_index.bin");
  queue.Entry(LoadEntry::Image("res/a.png", 1));
  queue.ResetCount();
  EXPECT_EQ(CallsToEntries(queue), 9);
  EXPECT_EQ(queue.Process(1, 0), 0);
  EXPECT_GE(log_.Count(), 1u);
}

TEST_F(AsyncLoadQueueTest, APackIndexIsReadFirst) {
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  folder_.Write("res/index.bin", hgtools::ContainerWriter().Add("entry", "bin", "x").Bytes());
  CToviInitializerASync queue;
  queue.SetIndexName("res/index.bin");
  // The first call starts the read and stays in the index phase. Only a call made after the read
  // completes moves on to the packs.
  EXPECT_EQ(queue.Process(1, 0), 100);
  EXPECT_EQ(queue.CurrentPhase(), CToviInitializerASync::kReadIndex);
  compat::CompleteHeldReads();
  EXPECT_EQ(queue.Process(1, 0), 100);
  EXPECT_EQ(queue.CurrentPhase(), CToviInitializerASync::kReadPacks);
  EXPECT_EQ(DataPacks().Index().entries.Count(), 1u);
}

TEST_F(AsyncLoadQueueTest, DeletingWhileAPackedTextureLoadsFinishesIt) {
  textures_.asyncAnswers = {{"res/p.bin", TextureService::kReadStarted}};
  // Far more polls than the test makes, so the read is certain to be unfinished when the queue
  // goes out of scope.
  textures_.pollsPerRead = 100;
  {
    CToviInitializerASync queue;
    queue.Entry(LoadEntry::Packed("res/p.bin", 30));
    queue.ResetCount();
    CallsToEntries(queue);
    queue.Process(1, 0);
  }
  // The last poll comes from the queue's destructor and carries the wait flag: the read is
  // finished, not abandoned.
  EXPECT_EQ(textures_.calls.back(), "PollSlotLoad 30 wait");
}

}  // namespace
