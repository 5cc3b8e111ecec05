// Tests of the texture-list patches: the title's packed sky row, the hero's packed model names and skipped parts, and fields without an end.
#include "frontend/TexListPatches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"
#include "tests/runtime/tables/TablesTestSupport.h"
#include "tools/writers/ContainerWriter.h"

namespace {

using tablestest::TexRow;

// A texture list of the given rows, held in the table's own list.
class TexListTable {
 public:
  explicit TexListTable(const std::vector<TEX_LIST>& rows, uint32_t recordSize = sizeof(TEX_LIST)) {
    hgtools::TableWriter writer(recordSize);
    for (const TEX_LIST& row : rows) {
      std::vector<uint8_t> bytes(recordSize);
      std::memcpy(bytes.data(), &row, std::min<size_t>(recordSize, sizeof row));
      writer.Add(bytes);
    }
    table_.Storage().Assign(hgtools::ContainerWriter().Add("TexList", "", writer.Bytes()).Bytes());
    EXPECT_TRUE(table_.Load("TexList.dat"));
  }

  CCscvTable* Table() { return &table_; }
  const TEX_LIST& Row(uint32_t i) { return *reinterpret_cast<const TEX_LIST*>(table_.GetData(i)); }
  // The file field as far as it goes inside its bytes.
  std::string File(uint32_t i) { return {Row(i).file, strnlen(Row(i).file, sizeof Row(i).file)}; }

 private:
  CCscvTable table_;
};

struct PatchCase {
  const char* folder;
  const char* file;
  int32_t word;
  const char* patchedFile;
  int32_t patchedWord;
};

// Runs the patch over a list of the cases' rows and checks each row.
void ExpectPatched(const std::vector<PatchCase>& cases, void (*patch)(CCscvTable*)) {
  std::vector<TEX_LIST> rows;
  for (const PatchCase& c : cases) rows.push_back(TexRow(c.word, c.folder, c.file));
  TexListTable list(rows);
  patch(list.Table());
  for (uint32_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].folder) + " " + cases[i].file);
    EXPECT_EQ(list.File(i), cases[i].patchedFile);
    EXPECT_EQ(list.Row(i).slotAndFlags, cases[i].patchedWord);
  }
}

TEST(TexListPatches, TheSkyRowBecomesThePackedSkyOnSlot78) {
  const std::vector<PatchCase> cases = {
      {"res/texture/TitleTex", "Sky.png", 12, "Sky.bin", 0x1004E},
      {"res/texture/TitleTex", "Sky", 12, "Sky.bin", 0x1004E},
      {"res/texture/TitleTex", "Sky.bin", 0x1004E, "Sky.bin", 0x1004E},  // patched twice: the same
      {"res/texture/TitleTex", "sky.png", 12, "sky.png", 12},              // the name is matched exactly
      {"res/texture/TitleTex", "Skyline.png", 12, "Skyline.png", 12},
      {"res/texture/TitleTex", "cloud.png", 13, "cloud.png", 13},
  };
  ExpectPatched(cases, &PatchSkyEntry);
}

TEST(TexListPatches, HeroModelRowsBecomeTheirPacksAndSecondSetPartsAreSkipped) {
  const std::vector<PatchCase> cases = {
      {"res/texture/yushaTex/monsters", "sougen.png", 10, "sougen.bin", 0x1000A},
      {"res/texture/yushaTex/monsters", "mao_03.bmp", 11, "mao_03.bin", 0x1000B},
      {"res\\texture\\yushaTex\\beltbg", "sky.png", 12, "sky.bin", 0x1000C},
      {"townobj", "party01_hit.png", 13, "party01_hit.bin", 0x1000D},
      // Model parts have shorter pack names.
      {"res/texture/yushaTex/character", "head01.png", 14, "head.bin", 0x1000E},
      {"res/texture\\yushaTex/character", "ride01.png", 15, "ride.bin", 0x1000F},
      {"res/texture/yushaTex/character", "lhand.png", 16, "lhand.bin", 0x10010},
      {"res/texture/yushaTex/character", "party", 0x10011, "party.bin", 0x10011},
      // The second model set is left out, whatever its folder.
      {"res/texture/yushaTex/character", "head02.png", 17, "head02.png", -1},
      {"res/texture/yushaTex/other", "xbody02x.png", 18, "xbody02x.png", -1},
      {"res/texture/yushaTex/character", "foot02.png", 19, "foot02.png", -1},
      // Names outside the table, the wrong folder or another letter case stay.
      {"res/texture/yushaTex/monsters", "sougen2.png", 20, "sougen2.png", 20},
      {"res/texture/yushaTex/townobj", "sougen.png", 21, "sougen.png", 21},
      {"res/texture/yushaTex/Monsters", "mori.png", 22, "mori.png", 22},
      {"res/texture/yushaTex/monsters/", "mori.png", 23, "mori.png", 23},
      {"res/texture/yushaTex/character", "rhand.png", 24, "rhand.png", 24},
  };
  ExpectPatched(cases, &PatchModelNames);
}

TEST(TexListPatches, FieldsWithoutAnEndAreReadWithinTheirSizes) {
  // A folder filling all 64 bytes: read up to the file field, it ends in
  // "monsters"; read on into the file it would not.
  TEX_LIST fullFolder = TexRow(30, "", "mori.png");
  const std::string folder = std::string(64 - 9, 'a') + "/monsters";
  std::memcpy(fullFolder.folder, folder.data(), sizeof fullFolder.folder);
  // File fields filling all 132 bytes, the last row's the table's last bytes.
  TEX_LIST longStem = TexRow(31, "res/texture/yushaTex/monsters", "");
  std::memset(longStem.file, 'x', sizeof longStem.file);
  std::memcpy(longStem.file, "umi", 3);
  TEX_LIST shortStem = TexRow(32, "res/texture/yushaTex/monsters", "");
  std::memset(shortStem.file, 'p', sizeof shortStem.file);
  std::memcpy(shortStem.file, "umi.", 4);
  TEX_LIST skyStem = TexRow(33, "res/texture/TitleTex", "");
  std::memset(skyStem.file, 'p', sizeof skyStem.file);
  std::memcpy(skyStem.file, "Sky.", 4);

  TexListTable list({fullFolder, longStem, shortStem, skyStem});
  PatchModelNames(list.Table());
  PatchSkyEntry(list.Table());
  EXPECT_EQ(list.File(0), "mori.bin");
  EXPECT_EQ(list.Row(0).slotAndFlags, 0x1001E);
  EXPECT_EQ(list.File(1), "umi" + std::string(129, 'x'));  // a stem of 132 letters is no model name
  EXPECT_EQ(list.Row(1).slotAndFlags, 31);
  EXPECT_EQ(list.File(2), "umi.bin");
  EXPECT_EQ(list.Row(2).slotAndFlags, 0x10020);
  EXPECT_EQ(list.File(3), "Sky.bin");
  EXPECT_EQ(list.Row(3).slotAndFlags, 0x1004E);
}

TEST(TexListPatches, TablesOfOtherRowsOrNoneAreLeftAlone) {
  TexListTable other({TexRow(10, "res/texture/yushaTex/monsters", "sougen.png")}, 196);
  PatchModelNames(other.Table());
  PatchSkyEntry(other.Table());
  EXPECT_STREQ(other.Row(0).file, "sougen.png");
  PatchModelNames(nullptr);
  PatchSkyEntry(nullptr);
  CCscvTable empty;
  PatchModelNames(&empty);
}

}  // namespace
