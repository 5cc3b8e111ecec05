// The sample data mkres writes: the same bytes every time, and files the game's readers take without a refusal.
#include <gtest/gtest.h>

#include <cstring>

#include "compat/win32/FileRead.h"
#include "platform/file/BlobList.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/save/SaveData.h"
#include "runtime/text/TextTable.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SampleTree.h"

namespace {

using hgtools::SampleTree;

using hgtest::SampleTreeInMemory;

// Builds a second tree from scratch and compares it with the shared in-memory one. Files() holds
// paths with their bytes, so an added, missing or renamed file fails as surely as a single changed
// byte. Anything in the builder that varies between two calls in one process shows up here.
TEST(SampleDataTest, IsTheSameEveryTime) {
  SampleTree again;
  hgtools::BuildSampleTree(again);
  EXPECT_EQ(again.Files(), SampleTreeInMemory().Files());
}

TEST(SampleDataTest, EveryLanguageHasItsDictionaryTextsAndPack) {
  for (const char* language : SampleTree::kLanguages) {
    // Only presence is checked, once per language; the three names differ in folder, prefix and
    // extension, so each is spelled out.
    for (std::string path : {std::string("res/cscv/cscv_") + language + ".dct",
                             std::string("res/Text/TextTable_") + language + ".bin",
                             std::string("res/texture/commonTex/Lan_") + language + ".bin"}) {
      EXPECT_NE(SampleTreeInMemory().Find(path), nullptr) << path;
    }
  }
}

TEST(SampleDataTest, PacksParseWhole) {
  for (const auto& [path, bytes] : SampleTreeInMemory().Files()) {
    // The text tables share the .bin extension but are not packs, so they are left out by folder.
    if (!path.ends_with(".bin") || path.starts_with("res/Text/")) continue;
    BlobList pack;
    BlobList::ParsePack(bytes.size(), bytes.data(), pack);
    ASSERT_FALSE(pack.Empty()) << path;
    // Overwritten on each pass, so after the loop it holds where the last listed entry stops. An
    // entry at offset 96 with size 32 gives 128, and the pack must then be exactly 128 bytes long.
    // The subtraction needs entry.data to point into bytes itself, not into a copy.
    size_t end = 0;
    for (const BlobEntry& entry : pack.Entries()) {
      end = static_cast<size_t>(entry.data - bytes.data()) + entry.size;
      if (entry.TypeText() == "bin") {
        BlobList inner(entry.data, entry.size);  // a pack standing in for a pack file
        EXPECT_FALSE(inner.Empty()) << path << " " << entry.name;
      }
    }
    EXPECT_EQ(end, bytes.size()) << path << ": every byte belongs to an entry";
  }
}

// A table's name in the dictionary and the record size its reader insists on.
struct TableSize {
  const char* file;
  uint32_t recordSize;
};

TEST(SampleDataTest, TheDictionaryHoldsTheTablesAtTheirRecordSizes) {
  const TableSize tables[] = {
      {"doriBallance.dat", 48},     {"doriBallance_hard.dat", 48}, {"SatanBallance.dat", 64},
      {"PrincessBallance.dat", 64}, {"KnightBallance.dat", 64},    {"texUV.dat", 48},
      {"HeroanimTbl.dat", 72},      {"commonAnimTbl.dat", 72},     {"CommonTexList.dat", 200},
      {"DoriTexList.dat", 200},     {"CommonSE.dat", 232},         {"BGM_List.dat", 492},
      {"LIST_UI_DESIGN.dat", 72},   {"UI_Sample.dat", 416},        {"UI_MusicPlayer.dat", 416},
      // The evil-lord mode's tables.
      {"SatanBallanceHard.dat", 64}, {"SatanMapsetting.dat", 516},  {"Common_Satan_urtt.dat", 564},
      {"UnitTbl.dat", 640},          {"SatanTexList.dat", 200},
      // The knight mode's tables.
      {"KnightBallanceHard.dat", 64}, {"KnightMapsetting.dat", 668}, {"KnightEvent.dat", 152},
      {"knightAnimTbl.dat", 72},      {"priestAnimTbl.dat", 72},     {"greardAnimTbl.dat", 72},
      {"bullwoodAnimTbl.dat", 72},    {"roseaAnimTbl.dat", 72},      {"knightToolTbl.dat", 112},
      {"KnightUnitTbl.dat", 640},     {"KnightTexList.dat", 200},
      // The princess mode's tables.
      {"PrincessMapsetting.dat", 1032}, {"princessUnitTbl.dat", 640}, {"utt_princess_cmn.dat", 564},
      {"PrincessTexList.dat", 200},
  };
  // The tables are looked up by name alone, so the global dictionary has to be filled before the
  // first load.
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  // EXPECT rather than ASSERT lets one run report every mismatched table and still reach the free
  // below.
  for (const TableSize& table : tables) {
    CCscvTable loaded;
    EXPECT_TRUE(loaded.LoadChecked(table.file, table.recordSize, "sample")) << table.file;
  }
  FreeCscvDictionary();
}

TEST(SampleDataTest, SoundListsNameFilesThatExist) {
  // Where a list's records keep their folder and file names, as byte offsets from the record's
  // start, and the first row to check; row 0 of CommonSE.dat is passed over.
  struct ListRow {
    const char* list;
    uint32_t folderOffset;
    uint32_t fileOffset;
    uint32_t firstRow;
  };
  const ListRow lists[] = {{"CommonSE.dat", 36, 100, 1}, {"BGM_List.dat", 36, 100, 0}};
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  for (const ListRow& list : lists) {
    CCscvTable table;
    ASSERT_TRUE(table.Load(list.list));
    // Without this a list too short to reach firstRow would skip the loop and pass with nothing
    // checked.
    ASSERT_GT(table.GetNum(), list.firstRow);
    for (uint32_t row = list.firstRow; row < table.GetNum(); ++row) {
      const auto* record = reinterpret_cast<const char*>(table.GetData(row));
      std::string file = record + list.fileOffset;
      ASSERT_TRUE(file.ends_with(".wav")) << file;
      // The list names a .wav but the tree holds an .rvw. Cutting three characters keeps the dot:
      // "jump.wav" has 8, the first 5 are "jump.", and the result is "jump.rvw".
      std::string path = std::string(record + list.folderOffset) + "/" + file.substr(0, file.size() - 3) + "rvw";
      EXPECT_NE(SampleTreeInMemory().Find(path), nullptr) << path;
    }
  }
  FreeCscvDictionary();
}

TEST(SampleDataTest, TextTablesHoldEveryIndexTheGameReads) {
  TextTable texts;
  texts.LoadFromBytes(*SampleTreeInMemory().Find("res/Text/TextTable_eng.bin"));
  // 417 rows make 0 to 416 the valid indices. The known text at 352 also catches rows that have
  // shifted while the count stayed right.
  EXPECT_GE(texts.Count(), 417u);
  EXPECT_STREQ(texts.Get(352), "Now loading");
}

TEST(SampleDataTest, TheGameStartsOnItWithoutARefusal) {
  // Both looks: the classic one reads its pictures and packs from its own folders.
  for (int32_t taste : {0, 1}) {
    hgtest::HeadlessOptions options;
    options.stats["GameTaste"] = taste;
    hgtest::HeadlessGame game(options);
    ASSERT_TRUE(game.Start());
    game.Frame();
    // What is not built yet says so; nothing the data holds is refused. The
    // session network traces its every step and says when it is online.
    for (const std::string& line : game.LogLines()) {
      // A line passes if it contains one of these four fragments; any other line logged during the
      // start or the first frame fails the test, so a new harmless message needs its fragment
      // added here.
      bool expected = line.find("scene 10") != std::string::npos || line.find("runs silent") != std::string::npos ||
                      line.find("(Trace)") != std::string::npos || line.find("become online") != std::string::npos;
      EXPECT_TRUE(expected) << "look " << taste << ": " << line;
    }
  }
}

// The harness stores a sample save as the user's cloud save; the title loads
// it in place of making a new one.
TEST(SampleDataTest, TheTitleLoadsTheReturningPlayersSaveFromTheCloud) {
  // The read mode outlives this game, so the earlier one is kept and put back at the end.
  compat::OverlappedMode previousReads = compat::GetOverlappedMode();
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  hgtest::HeadlessOptions options;
  options.pixels = false;
  options.cloudSave = hgtest::SampleSave(hgtest::SampleSaveKind::Returning);
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  // Makes the wait below meaningful: doriPlayed can only be seen turning from 0 to 1 if the new
  // block starts at 0.
  ASSERT_EQ(game.SaveBlock()->doriPlayed, 0) << "the game starts on a new block";

  int frame = 0;
  const bool loaded = game.RunUntil(
      [&] {
        // The key is down on one call in twenty (20, 40, 60...) and up on the rest, so the title
        // sees separate presses instead of one long hold.
        game.Input().SetKey('C', ++frame % 20 == 0);
        return game.SaveBlock()->doriPlayed == 1;
      },
      3000);
  // The wait can end on a call that had the key down, so it is released before the result is
  // asserted.
  game.Input().SetKey('C', false);
  ASSERT_TRUE(loaded);
  EXPECT_STREQ(game.SaveBlock()->doriName, "Hero");
  EXPECT_EQ(game.SaveBlock()->savedEquipment[0], hgtools::kSampleItemBandana);
  EXPECT_EQ(game.SaveBlock()->stages[0].equipmentMarker, 0) << "no stage entered yet";
  EXPECT_EQ(game.LogCount("keeping the current"), 0u) << "the sample save holds valid controls and volumes";
  compat::SetOverlappedMode(previousReads);
}

}  // namespace
