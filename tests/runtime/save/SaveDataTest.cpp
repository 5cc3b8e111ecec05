// The save block: its layout, the header seal and check, completion figures, description texts and the stored key settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/save/SaveKeeper.h"
#include "runtime/util/Crc32.h"
#include "tools/writers/LogCapture.h"

namespace {

// A save system that keeps jobs in memory and copies texts unchanged.
class MemoryPort final : public SaveJobPort {
 public:
  SaveJobSpec& PreparedJob() override { return prepared; }
  // Runs the job at once, so a job is done by the time this returns. Refused calls are counted
  // too, but leave the done flag and the stored bytes alone.
  bool SubmitPreparedJob() override {
    ++submissions;
    if (!accept || prepared.kind == SaveJobSpec::kNone) return false;
    if (prepared.kind == SaveJobSpec::kWrite) {
      stored.assign(prepared.buffer, prepared.buffer + prepared.dataSize);
    } else if (stored.size() == static_cast<size_t>(prepared.dataSize)) {
      // Copied only when the stored size equals the requested one. Otherwise the buffer keeps its
      // contents, and the job still counts as done.
      std::memcpy(prepared.buffer, stored.data(), stored.size());
    }
    done = true;
    return true;
  }
  bool IsJobDone() const override { return done; }
  void ClearJobDone() override { done = false; }
  void ConvertText(const char* text, char* destination, size_t size) override {
    // Bounded by the destination size and always terminated when that size is not zero, so an
    // overlong text is cut.
    std::snprintf(destination, size, "%s", text);
  }

  SaveJobSpec prepared;
  std::vector<uint8_t> stored;
  // Set to false to make every submission fail, as a busy save system would.
  bool accept = true;
  bool done = false;
  int submissions = 0;
};

// Construction and zeroing differ: a new stage record starts with equipmentEnd at -1, so only Zero
// gives a block whose every byte is 0.
TEST(SaveData, NewBlockIsZeroAfterTheGameClearsIt) {
  auto data = std::make_unique<SaveData>();
  EXPECT_EQ(data->stages[0].equipmentEnd, -1);  // a constructed record
  EXPECT_EQ(data->stages[60].equipmentEnd, -1);
  data->Zero();
  for (uint32_t i = 0; i < SaveData::kSize; ++i) ASSERT_EQ(data->Bytes()[i], 0) << i;
}

TEST(SaveHeader, StampedBlockPassesAndEachFaultGivesItsStatus) {
  auto block = std::make_unique<SaveData>();
  block->Zero();
  std::strcpy(block->doriName, "HERO");
  block->playFrames = 12345;
  // Stamp must come after the body is filled, because the checksum is taken over the body as it
  // stands at that moment.
  SaveHeader::Stamp(block.get(), SaveData::kSize, SaveData::kSize);
  ASSERT_EQ(SaveHeader::Check(block.get(), SaveData::kSize, SaveData::kSize), kSaveValid);
  EXPECT_EQ(std::memcmp(block->header.magic, "vqmd", 4), 0);
  EXPECT_EQ(block->header.version, 0x00010000u);
  EXPECT_EQ(block->header.size, 18128u);
  // The sum leaves out the 16 header bytes, 18128 - 16 = 18112, so it does not depend on its own
  // field.
  EXPECT_EQ(block->header.checksum, CalcCrc32(block->Bytes() + 16, 18112));

  struct Case {
    const char* what;
    std::function<void(SaveData&)> damage;
    int status;
  };
  // Each row damages a fresh copy of the valid block. Header edits do not disturb the checksum,
  // which starts at byte 16, so they reach their own status. The combined rows fix the order:
  // version 0 is tested before the magic, the magic before size and checksum, and the major
  // version before the minor.
  const std::vector<Case> cases = {
      {"first body byte", [](SaveData& d) { d.Bytes()[16] ^= 1; }, kSaveBadChecksum},
      {"a name byte", [](SaveData& d) { d.Bytes()[100] ^= 0x80; }, kSaveBadChecksum},
      {"last byte", [](SaveData& d) { d.Bytes()[18127] ^= 0xFF; }, kSaveBadChecksum},
      {"size field", [](SaveData& d) { d.header.size = 18127; }, kSaveBadSize},
      {"minor version", [](SaveData& d) { d.header.version = 0x00010001; }, kSaveBadMinorVersion},
      {"major version", [](SaveData& d) { d.header.version = 0x00020000; }, kSaveBadMajorVersion},
      {"magic", [](SaveData& d) { d.header.magic[3] = 'x'; }, kSaveBadMagic},
      {"version zero hides the rest", [](SaveData& d) { d.header.version = 0; d.header.magic[0] = 0; }, kSaveEmpty},
      {"first failing test wins",
       [](SaveData& d) { d.header.magic[0] = 'X'; d.header.size = 1; d.Bytes()[500] ^= 1; }, kSaveBadMagic},
      {"major before minor", [](SaveData& d) { d.header.version = 0x00030003; }, kSaveBadMajorVersion},
  };
  for (const Case& c : cases) {
    auto copy = std::make_unique<SaveData>(*block);
    c.damage(*copy);
    EXPECT_EQ(SaveHeader::Check(copy.get(), SaveData::kSize, SaveData::kSize), c.status) << c.what;
  }
}

TEST(SaveHeader, AllZeroBlockIsEmpty) {
  std::vector<uint8_t> zeros(SaveData::kSize, 0);
  EXPECT_EQ(SaveHeader::Check(zeros.data(), SaveData::kSize, SaveData::kSize), kSaveEmpty);
  // A null block, or one too short to hold a header, is reported as empty just like a zeroed
  // block, so callers need no separate test.
  EXPECT_EQ(SaveHeader::Check(nullptr, SaveData::kSize, SaveData::kSize), kSaveEmpty);
  EXPECT_EQ(SaveHeader::Check(zeros.data(), 8, SaveData::kSize), kSaveEmpty);
}

TEST(SaveData, CompletionFigures) {
  auto data = std::make_unique<SaveData>();
  data->Zero();
  for (int i = 0; i < 60; ++i) data->stages[i].normalClear = -1;
  // Whole percentages, rounded down: 60 of 61 stages is 98.36, shown as 98. The last stage counts
  // through hardClear alone, so a clear at either difficulty is enough.
  EXPECT_EQ(data->HeroCompletion(), 98);
  data->stages[60].hardClear = -1;
  EXPECT_EQ(data->HeroCompletion(), 100);
  for (int i = 0; i < 15; ++i) data->satan.stages[i].state = SatanStageProgress::kCleared;
  data->satan.stages[20].state = SatanStageProgress::kOpen;
  // Fifteen cleared stages of 30 make 50; the one that is merely open adds nothing.
  EXPECT_EQ(data->SatanCompletion(), 50);
  data->SetPrincessStageCleared(0);
  data->SetPrincessStageCleared(29);
  data->SetPrincessStageCleared(30);  // no such stage
  // Princess stage n is stored as event flag 50 + n, so stages 0 and 29 are bits 50 and 79: 50 = 6
  // * 8 + 2 gives 0x04 in byte 6, and 79 = 9 * 8 + 7 gives 0x80 in byte 9. Stage 30 is ignored,
  // leaving 2 of 30, which is 6.
  EXPECT_EQ(data->princess.eventFlags[6], 0x04);  // bit 50
  EXPECT_EQ(data->princess.eventFlags[9], 0x80);  // bit 79
  EXPECT_EQ(data->PrincessCompletion(), 6);
  data->knight.stages[0].state = KnightStageEntry::kOpen;
  data->knight.stages[1].state = KnightStageEntry::kCleared;
  EXPECT_EQ(data->KnightCompletion(), 3);
}

// Each mode record's fields land at their block offsets, and writing one
// record never reaches into its neighbour.
TEST(SaveData, ModeRecordsHoldTheirOwnBytes) {
  // One write and the span it is allowed to touch. The written values leave the first and last
  // byte of the span non-zero, so a field that is shifted or too short is caught as well as one
  // that runs over. The spans also meet: the flags at 17740 take 32 bytes and end at 17772, where
  // the knight level begins.
  struct Case {
    const char* field;
    std::function<void(SaveData&)> write;
    size_t first;  // the block bytes the write may change
    size_t size;
  } cases[] = {
      {"princess state", [](SaveData& d) { d.princess.stateBits = 0xFF; }, 17332, 1},
      {"princess knight supply", [](SaveData& d) { d.princess.knightSupply = -1; }, 17334, 2},
      {"princess gold", [](SaveData& d) { d.princess.gold = -1; }, 17336, 4},
      {"princess best classes", [](SaveData& d) { std::memset(d.princess.bestClass, 9, 40); }, 17340, 40},
      {"princess fewest lost", [](SaveData& d) { std::memset(d.princess.fewestLost, 0xFF, 40); }, 17380, 40},
      {"princess best times", [](SaveData& d) { for (uint32_t& t : d.princess.bestTime) t = 0xFFFFFFFFu; }, 17580, 160},
      {"princess best scores", [](SaveData& d) { for (int32_t& s : d.princess.bestScore) s = -1; }, 17420, 160},
      {"all 256 princess flags", [](SaveData& d) { for (int n = 0; n < 256; ++n) d.princess.SetFlag(n); }, 17740, 32},
      {"princess stages", [](SaveData& d) { for (int s = 0; s < 30; ++s) d.SetPrincessStageCleared(s); }, 17746, 4},
      {"knight level", [](SaveData& d) { d.knight.level = -1; }, 17772, 4},
      {"knight guts", [](SaveData& d) { d.knight.guts = -1; }, 17780, 4},
      {"knight traps", [](SaveData& d) { for (int32_t& l : d.knight.trapLevels) l = -1; }, 17788, 20},
      {"knight stages",
       [](SaveData& d) { for (KnightStageEntry& e : d.knight.stages) e = {0xFF, 0xFF, 0xFF, 0xFF, 0xFFFFFFFFu}; },
       17808, 240},
  };
  for (const Case& c : cases) {
    auto data = std::make_unique<SaveData>();
    data->Zero();
    c.write(*data);
    const uint8_t* bytes = data->Bytes();
    // Bytes inside the span are exempt here; its two ends are checked after the loop.
    for (size_t i = 0; i < SaveData::kSize; ++i) {
      if (i >= c.first && i < c.first + c.size) continue;
      ASSERT_EQ(bytes[i], 0) << c.field << " wrote block byte " << i;
    }
    EXPECT_NE(bytes[c.first], 0) << c.field;
    EXPECT_NE(bytes[c.first + c.size - 1], 0) << c.field;
  }
}

TEST(SaveData, PrincessFlagsOutsideTheRecordAreRefused) {
  auto data = std::make_unique<SaveData>();
  data->Zero();
  // Flag 256 would be bit 0 of the byte after the record, which belongs to the knight level. That
  // is why the level is checked to be 0 at the end.
  for (int n : {-1, 256, 1000}) {
    data->princess.SetFlag(n);
    EXPECT_FALSE(data->princess.TestFlag(n)) << n;
  }
  data->princess.SetFlag(199);
  EXPECT_TRUE(data->princess.TestFlag(199));
  // 199 = 24 * 8 + 7, so the flag is the top bit of byte 24 in the flag array.
  EXPECT_EQ(data->Bytes()[17740 + 24], 0x80);
  data->princess.ClearFlag(199);
  EXPECT_FALSE(data->princess.TestFlag(199));
  EXPECT_EQ(data->knight.level, 0);
}

TEST(SaveData, StoredPadButtonsAreRangeChecked) {
  hgtools::LogCapture log;
  auto data = std::make_unique<SaveData>();
  data->Zero();
  data->padButtons[0] = 7;
  data->padButtons[1] = 64;  // the z axis
  data->padButtons[2] = 128;
  data->padButtons[3] = -1;
  EXPECT_EQ(data->StoredPadButton(0), 7);
  EXPECT_EQ(data->StoredPadButton(1), 64);
  EXPECT_EQ(log.Count(), 0u);
  // A value out of range comes back as no value, with one log line for each read, so a damaged
  // setting cannot be taken for a button.
  EXPECT_FALSE(data->StoredPadButton(2).has_value());
  EXPECT_FALSE(data->StoredPadButton(3).has_value());
  EXPECT_EQ(log.Count(), 2u);
  // Here the slot number itself is out of range: the slots run from 0 to 11.
  EXPECT_FALSE(data->StoredPadButton(12).has_value());
}

// The port is declared before the keeper, so it outlives it: members are destroyed in reverse
// order and the keeper holds a pointer to it.
class SaveKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override { keeper.SetPort(&port); }

  KeyConfigSnapshot keys;
  MemoryPort port;
  SaveKeeper keeper;
};

TEST_F(SaveKeeperTest, DescriptionTexts) {
  SaveData& data = keeper.Data();
  // An hour is 60 * 60 * 60 = 216000 frames, and 61 * 60 more frames make 61 seconds.
  data.playFrames = 216000 + 61 * 60;  // 1 hour, 1 minute, 1 second
  std::strcpy(data.rankName, "Novice");
  std::strcpy(data.doriName, "Al");
  // The name has to be read by field size and not up to a terminator, or the text would run on
  // into the bytes that follow it.
  std::memset(data.satanName, 'S', sizeof data.satanName);  // fills its field: no terminator
  for (int i = 0; i < 61; ++i) data.stages[i].normalClear = -1;
  keeper.MakeSaveDescription(keys);

  EXPECT_STREQ(port.prepared.title, "Hourglass Quest");
  // The literal is broken after each hex escape that comes before a digit. Joined up, the digits
  // would be read as part of the escape.
  EXPECT_STREQ(port.prepared.subtitle,
               "\x83\x76\x83\x8C\x83\x43\x8E\x9E\x8A\xD4 1\x81\x46" "01\x81\x46" "01\x81\x40Novice");
  std::string detail = port.prepared.detail;
  EXPECT_EQ(detail.rfind("Al\x81\x46" "100\x81\x93\n", 0), 0u) << detail;
  EXPECT_NE(detail.find(std::string(32, 'S') + "\x81\x46" "0\x81\x93\n"), std::string::npos) << detail;
  // The completion figure is also written back into the block, not only into the text.
  EXPECT_EQ(data.doriCompletion, 100);

  EXPECT_EQ(port.prepared.kind, SaveJobSpec::kWrite);
  // The job points at the live block and not at a copy, so the header check below sees exactly the
  // bytes that would be written.
  EXPECT_EQ(port.prepared.buffer, data.Bytes());
  EXPECT_EQ(port.prepared.dataSize, 18128);
  EXPECT_STREQ(port.prepared.folder, "SaveData\\");
  EXPECT_EQ(SaveHeader::Check(data.Bytes(), SaveData::kSize, SaveData::kSize), kSaveValid);
}

// The exact boundary: 216000 frames must roll over to 1 hour with zero minutes and seconds.
TEST_F(SaveKeeperTest, OneHourOfFramesShowsAsOneHour) {
  keeper.Data().playFrames = 216000;
  keeper.MakeSaveDescription(keys);
  EXPECT_NE(std::string(port.prepared.subtitle).find(" 1\x81\x46" "00\x81\x46" "00"), std::string::npos);
}

TEST_F(SaveKeeperTest, KeyConfigurationGoesIntoTheBlock) {
  SaveData& data = keeper.Data();
  data.keyCodes[11] = 99;  // no logical key holds assignment 11 below: left as it was
  for (int key = 0; key < KeyConfigSnapshot::kLogicalKeys; ++key) {
    keys.keyCodes[key] = static_cast<uint8_t>(40 + key);
    // Logical key 11 gives up its own assignment and takes 12, so no key supplies a code for entry
    // 11 of the block.
    keys.assignmentIds[key] = key == 11 ? 12 : key;  // assignment 11 nowhere
  }
  keys.assignmentIds[5] = 3;  // assignment 3 now held by keys 3 and 5: the first wins
  for (int slot = 0; slot < 12; ++slot) keys.padSlots[slot] = slot + 100;
  keeper.MakeSaveDescription(keys);
  EXPECT_EQ(data.keyCodes[0], 40);
  // The block is indexed by assignment and not by key. Keys 3 and 5 both claim assignment 3, and
  // key 3 supplies 40 + 3 = 43. Pad slots are copied straight across by index, so slot 11 holds
  // 111.
  EXPECT_EQ(data.keyCodes[3], 43);
  EXPECT_EQ(data.keyCodes[11], 99);
  EXPECT_EQ(data.padButtons[11], 111);
}

TEST_F(SaveKeeperTest, JobKindTwoChangesNothing) {
  // A completed write first brings the status to valid, so the test can show that the refused
  // start leaves that status as it was.
  ASSERT_TRUE(keeper.CommitSave(keys));
  keeper.CompleteSaveJob();
  ASSERT_EQ(keeper.Status(), kSaveValid);
  EXPECT_FALSE(keeper.StartSaveJobKind2());
  EXPECT_FALSE(keeper.IsJobBusy());
  keeper.CheckSaveHeader();
  EXPECT_EQ(keeper.Status(), kSaveValid);
}

// With the port refusing, the load must not mark itself busy. Otherwise the keeper would wait for
// a job that never finishes.
TEST_F(SaveKeeperTest, RefusedSubmissionLeavesEveryFlag) {
  port.accept = false;
  EXPECT_FALSE(keeper.StartSaveLoad());
  EXPECT_FALSE(keeper.IsJobBusy());
  EXPECT_FALSE(port.IsJobDone());
  EXPECT_EQ(keeper.Status(), kSaveEmpty);
}

TEST_F(SaveKeeperTest, WriteThenReadRoundTrips) {
  keeper.Data().doriClearCnt = 7;
  ASSERT_TRUE(keeper.CommitSave(keys));
  EXPECT_TRUE(keeper.IsJobBusy());
  // The port has finished already, but the keeper stays busy until CompleteSaveJob collects the
  // result, so each start needs its matching call.
  keeper.CompleteSaveJob();
  EXPECT_FALSE(keeper.IsJobBusy());
  // Wipes the live value so that the 7 checked at the end can only have come from the stored
  // bytes.
  keeper.Data().doriClearCnt = 0;
  ASSERT_TRUE(keeper.StartSaveLoad());
  EXPECT_NE(port.prepared.buffer, keeper.Data().Bytes());  // the read lands beside the live block
  keeper.CompleteSaveJob();
  EXPECT_EQ(keeper.Status(), kSaveValid);
  EXPECT_EQ(keeper.Data().doriClearCnt, 7);
}

TEST_F(SaveKeeperTest, PlayTimeCountsFrames) {
  keeper.CountPlayFrame();
  keeper.CountPlayFrame();
  EXPECT_EQ(keeper.Data().playFrames, 2u);
}

}  // namespace

namespace {

// The game's own description: the live key table and pad slots of the input,
// read back by the load's range checks as they were written.
TEST(GlobalSaveDescription, TakesTheLiveKeysAndPadButtons) {
  Global* global = Global::GetInstance();
  MemoryPort port;
  global->SetSaveSystem(&port);
  CWin32Input& input = CWin32Input::Instance();
  // The input object is shared by the process, so the layout is reset before the changes and again
  // at the end. Entries not assigned here, such as 1, show the reset layout's keys.
  input.ResetKeyLayout();
  input.AssignKey('X', 0);
  input.AssignPadButton(0, CWin32Input::kPadZBelow);
  input.AssignKey('7', 4);

  global->MakeSaveDescription();
  const SaveData& data = global->Progress();
  EXPECT_EQ(data.keyCodes[0], 'X');
  EXPECT_EQ(data.keyCodes[1], 'C');
  EXPECT_EQ(data.keyCodes[4], '7');
  EXPECT_EQ(data.keyCodes[6], 32);
  EXPECT_EQ(data.keyCodes[7], 13);
  for (int id = 0; id < SaveData::kAssignmentSlots; ++id) {
    // Each stored value must come back unchanged through the range check, so no setting the input
    // can hold here is rejected on loading.
    EXPECT_EQ(data.StoredKeyCode(id), data.keyCodes[id]) << id;
    EXPECT_EQ(data.StoredPadButton(id), input.PadSlot(id)) << id;
  }
  EXPECT_EQ(data.StoredPadButton(0), CWin32Input::kPadZBelow);
  EXPECT_EQ(port.prepared.kind, SaveJobSpec::kWrite);

  input.ResetKeyLayout();
  // The port is local to this test, so the shared object has to let go of it before it is
  // destroyed.
  global->SetSaveSystem(nullptr);
  Global::DeleteInstance();
}

}  // namespace
