// Data-pack slots: whole and overlapped loads, the pack index, and lookup by file name in slot order.
#include "platform/file/DataPackSlots.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/writers/ContainerWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

using hgtools::ContainerWriter;

// Turns a failed lookup into the text "(none)", so a miss fails as a string mismatch instead of
// dereferencing null. The length comes from size, so the payload needs no terminator.
std::string PayloadOrNone(const BlobEntry* entry) {
  return entry ? std::string(reinterpret_cast<const char*>(entry->data), entry->size) : "(none)";
}

// Writes three packs that each hold a "title" entry of type png with its own payload, so the text
// a lookup returns tells which pack answered. The tests load them into slots in different orders
// and modes and read the result back through Find.
class DataPackSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("res/texture/commonTex/common.bin",
                  ContainerWriter().Add("title", "png", "common title").Add("readme", "", "no dot").Bytes());
    folder_.Write("res/texture/commonTex/Lan_eng.bin",
                  ContainerWriter().Add("title", "png", "language title").Add("title", "bmp", "bitmap").Bytes());
    folder_.Write("res/texture/mode.bin", ContainerWriter().Add("title", "png", "mode title").Bytes());
  }
  // The overlapped mode is set through a free function and outlives the fixture, so a test that
  // chose Held or Synchronous would change how the next test's reads behave.
  void TearDown() override { compat::SetOverlappedMode(compat::OverlappedMode::Worker); }

  // Declared before packs_, so the folder exists before the slots do and is destroyed after them.
  hgtools::ScratchGameFolder folder_;
  DataPackSlots packs_;
};

TEST_F(DataPackSlotsTest, LookupsFollowSlotOrder) {
  packs_.Load(2, "res\\texture\\commonTex\\common.bin");
  packs_.Load(1, "res\\texture\\commonTex\\Lan_eng.bin");
  EXPECT_EQ(PayloadOrNone(packs_.Find("res/texture/yushaTex/title.png")), "language title");
  // The second argument replaces the extension in the path: title.bmp asked for as "png" finds the
  // png entry, and the line below does the reverse.
  EXPECT_EQ(PayloadOrNone(packs_.Find("res\\texture\\x\\title.bmp", "png")), "language title");
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png", "bmp")), "bitmap");
  // Reloading slot 2 does not let its entries win over slot 1's.
  packs_.Load(2, "res/texture/mode.bin");
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "language title");
  // Slot 0 comes before slot 1, so the same pack that lost from slot 2 now wins.
  packs_.Load(0, "res/texture/mode.bin");
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "mode title");
}

TEST_F(DataPackSlotsTest, NamesMatchExactly) {
  packs_.Load(0, "res/texture/commonTex/common.bin");
  // The name runs from the last separator to the dot; the type is the second argument if given,
  // otherwise the text after the dot. "res\readme." therefore asks for name "readme" with an empty
  // type and matches, while "readme" without a dot fails even when a type is passed.
  struct Case {
    const char* path;
    const char* type;
    bool found;
  } cases[] = {
      {"res/texture/title.png", nullptr, true},
      {"res/texture/Title.png", nullptr, false},  // case-sensitive
      {"res/texture/title.PNG", nullptr, false},
      {"readme", nullptr, false},                  // no dot never matches
      {"readme", "png", false},
      {"res\\readme.", nullptr, true},             // the entry with an empty type
      {"res/texture\\title.jpg", "png", true},     // the last separator of either kind
      {"title", "png", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(packs_.Find(c.path, c.type) != nullptr, c.found) << c.path;
  }
}

TEST_F(DataPackSlotsTest, BadSlotsAndEmptyPathsChangeNothing) {
  packs_.Load(0, "res/texture/mode.bin");
  // Valid slots are 0 to 3. Loads into 4 and -1 are dropped, and slot 0 keeps its pack.
  packs_.Load(4, "res/texture/commonTex/common.bin");
  packs_.Load(-1, "res/texture/commonTex/common.bin");
  // An empty path leaves the slot as it was, unlike a file that cannot be read, which empties it.
  packs_.Load(0, "");
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "mode title");
  bool completed = true;
  ReadRequest request;
  EXPECT_FALSE(packs_.LoadAsync(completed, request, 4, "res/texture/mode.bin"));
  compat::File none;
  // A slot out of range gives false, which is also the answer for a read still pending; a valid
  // slot with nothing pending gives true.
  EXPECT_FALSE(packs_.CompleteRead(none, 4, request));
  EXPECT_TRUE(packs_.CompleteRead(none, 3, request));  // nothing pending
}

TEST_F(DataPackSlotsTest, UnreadablePackEmptiesTheSlot) {
  packs_.Load(0, "res/texture/mode.bin");
  // Created after the first load, so the count covers just the load that fails.
  hgtools::LogCapture log;
  packs_.Load(0, "res/texture/missing.bin");
  EXPECT_EQ(packs_.Find("title.png"), nullptr);
  EXPECT_TRUE(packs_.Slot(0).buffer.empty());
  EXPECT_EQ(log.Count(), 1u);
}

// Whole, overlapped and index reads all take the mapped path.
TEST_F(DataPackSlotsTest, PathMapperChoosesTheFolderOfEveryRead) {
  folder_.Write("res/classic/mode.bin",
                ContainerWriter().Add("title", "png", "classic title").Add("extra", "png", "classic only").Bytes());
  // Replaces the seven characters of "texture", so "res/texture/mode.bin" becomes
  // "res/classic/mode.bin". The classic pack has one entry more than the normal one, which lets
  // the checks below tell the two folders apart.
  packs_.SetPathMapper([](std::string_view path) {
    std::string mapped(path);
    if (size_t at = mapped.find("texture"); at != std::string::npos) {
      mapped.replace(at, 7, "classic");
    }
    return mapped;
  });
  packs_.Load(0, "res/texture/mode.bin");
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "classic title");
  // Slot 0 holds the classic pack too, so it must be emptied first; otherwise the "extra.png"
  // lookup below could succeed without the overlapped load.
  packs_.ReleaseAll();

  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  bool completed = false;
  ReadRequest request;
  EXPECT_FALSE(packs_.LoadAsync(completed, request, 1, "res/texture/mode.bin"));
  EXPECT_EQ(PayloadOrNone(packs_.Find("extra.png")), "classic only");

  ReadRequest indexRequest;
  EXPECT_FALSE(packs_.StartIndexRead(indexRequest, "res/texture/mode.bin", completed));
  EXPECT_TRUE(completed);
  EXPECT_EQ(packs_.Index().entries.Count(), 2u);
}

TEST_F(DataPackSlotsTest, OverlappedLoadIsPolledUntilComplete) {
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  // Starts as true, so the false checked below proves that LoadAsync wrote it.
  bool completed = true;
  ReadRequest request;
  compat::File file = packs_.LoadAsync(completed, request, 1, "res/texture/mode.bin");
  ASSERT_TRUE(file);
  EXPECT_FALSE(completed);
  // In Held mode the read stays pending until CompleteHeldReads, and until a poll returns true the
  // slot offers nothing to Find.
  EXPECT_FALSE(packs_.CompleteRead(file, 1, request));
  EXPECT_EQ(packs_.Find("title.png"), nullptr);
  compat::CompleteHeldReads();
  EXPECT_TRUE(packs_.CompleteRead(file, 1, request));
  // CompleteRead takes the file by reference and leaves it empty once the read is done.
  EXPECT_FALSE(file);
  // One entry takes 32 bytes of header plus the 10 bytes of "mode title", so size is 42 while the
  // buffer is rounded up to 2048. Parsing has to go by size, not by the buffer's length.
  EXPECT_EQ(packs_.Slot(1).size, 32u + 10u);
  EXPECT_EQ(packs_.Slot(1).buffer.size(), 2048u);
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "mode title");
  EXPECT_TRUE(packs_.CompleteRead(file, 1, request));  // nothing pending any more
}

TEST_F(DataPackSlotsTest, OverlappedLoadThatFinishesAtOnceIsParsedAtOnce) {
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  bool completed = false;
  ReadRequest request;
  // No file comes back because there is nothing left to poll; completed is what tells this apart
  // from a failure.
  EXPECT_FALSE(packs_.LoadAsync(completed, request, 3, "res/texture/mode.bin"));
  EXPECT_TRUE(completed);
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "mode title");
}

TEST_F(DataPackSlotsTest, ASupersededReadNeverLands) {
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  bool completed = false;
  ReadRequest first;
  ReadRequest second;
  compat::File firstFile = packs_.LoadAsync(completed, first, 0, "res/texture/commonTex/common.bin");
  compat::File secondFile = packs_.LoadAsync(completed, second, 0, "res/texture/mode.bin");
  compat::CompleteHeldReads();
  // The second LoadAsync took over slot 0, so polling the first read reports it as finished but
  // puts nothing in the slot. The second read still lands when its own request is polled.
  EXPECT_TRUE(packs_.CompleteRead(firstFile, 0, first));
  EXPECT_EQ(packs_.Find("title.png"), nullptr);
  EXPECT_TRUE(packs_.CompleteRead(secondFile, 0, second));
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "mode title");
}

TEST_F(DataPackSlotsTest, ReleasingWhileAReadIsPendingIsSafe) {
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  bool completed = false;
  ReadRequest request;
  compat::File file = packs_.LoadAsync(completed, request, 0, "res/texture/mode.bin");
  // Neither ReleaseAll nor the whole-file load after it cancels the pending read. When it
  // completes it replaces the common pack, so the slot ends with "mode title".
  packs_.ReleaseAll();
  packs_.Load(0, "res/texture/commonTex/common.bin");
  compat::CompleteHeldReads();
  EXPECT_TRUE(packs_.CompleteRead(file, 0, request));
  EXPECT_EQ(PayloadOrNone(packs_.Find("title.png")), "mode title");  // the read lands as started
}

// A read error ends the poll with an empty slot instead of reporting "pending" for ever.
TEST_F(DataPackSlotsTest, FailedReadFinishesWithAnEmptySlot) {
  packs_.Load(0, "res/texture/mode.bin");
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  bool completed = false;
  ReadRequest request;
  compat::File file = packs_.LoadAsync(completed, request, 0, "res/texture/commonTex/common.bin");
  // Has to be armed before CompleteHeldReads, because that is where the held read runs and fails.
  compat::InjectReadFailures(1);
  compat::CompleteHeldReads();
  hgtools::LogCapture log;
  EXPECT_TRUE(packs_.CompleteRead(file, 0, request));
  EXPECT_FALSE(file);
  EXPECT_EQ(packs_.Find("title.png"), nullptr);
  EXPECT_TRUE(packs_.Slot(0).buffer.empty());
  EXPECT_EQ(log.Count(), 0u);  // the read's own failure line came when it failed
}

TEST_F(DataPackSlotsTest, PackIndexIsReadButNotSearched) {
  compat::SetOverlappedMode(compat::OverlappedMode::Held);
  bool completed = false;
  ReadRequest request;
  compat::File file = packs_.StartIndexRead(request, "res/texture/mode.bin", completed);
  ASSERT_TRUE(file);
  // The argument order is request, then file, the reverse of CompleteRead.
  EXPECT_FALSE(packs_.CompleteIndexRead(request, file));
  compat::CompleteHeldReads();
  EXPECT_TRUE(packs_.CompleteIndexRead(request, file));
  ASSERT_EQ(packs_.Index().entries.Count(), 1u);
  // The index is kept apart from the slots, so its entries can be listed through Index() but Find
  // does not see them.
  EXPECT_EQ(packs_.Find("title.png"), nullptr);
  packs_.FreeIndex();
  EXPECT_TRUE(packs_.Index().entries.Empty());
  EXPECT_FALSE(packs_.StartIndexRead(request, "", completed));
}

TEST_F(DataPackSlotsTest, FlatInterfaceUsesTheProcessSlots) {
  LoadDataPack(0, "res/texture/mode.bin");
  EXPECT_EQ(PayloadOrNone(FindPackEntry("a/b/title.bmp", "png")), "mode title");
  // The free functions work on slots shared by the whole process, not on packs_. Releasing them
  // here also keeps this pack from answering lookups in later tests.
  ReleaseDataPacks();
  EXPECT_EQ(FindPackEntry("title.png"), nullptr);
}

}  // namespace
