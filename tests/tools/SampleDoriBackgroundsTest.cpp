// The sample battle backgrounds: every sky and ground slot the battles and the dungeon read has its row in the hero mode's texture list, naming a pack in both looks that holds the pictures the scenes ask for.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/file/BlobList.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/TableRecords.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SampleTree.h"

namespace {

using hgtest::SampleTreeInMemory;

// The hero mode's texture list rows, by slot.
std::vector<TEX_LIST> DoriTexList() {
  // The table is looked up in this dictionary, so it must be assigned before the load.
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CCscvTable table;
  std::vector<TEX_LIST> rows;
  if (table.LoadChecked("DoriTexList.dat", sizeof(TEX_LIST), "sample")) {
    // Rows are copied by value, so they stay valid after the dictionary is freed below. A failed
    // load leaves the list empty, which the test asserts against.
    rows.resize(table.GetNum());
    for (uint32_t i = 0; i < table.GetNum(); ++i) std::memcpy(&rows[i], table.GetData(i), sizeof(TEX_LIST));
  }
  FreeCscvDictionary();
  return rows;
}

TEST(SampleDoriBackgroundsTest, EverySkyAndGroundSlotNamesAPackOfItsPicturesInBothLooks) {
  struct Slot {
    const char* what;
    int slot;
    std::vector<std::string> names;
  };
  // Each row pairs a slot with the entry names its pack must hold.
  const Slot slots[] = {
      {"sky", hgtools::kSampleSkySlot, {"0", "64", "128"}},
      {"battle ground, terrains 0 and 1", hgtools::kSampleFirstGroundSlot, {"0", "128"}},
      {"battle ground, terrains 8 and 9", hgtools::kSampleFirstGroundSlot + 4, {"0", "128"}},
      {"dungeon ground, terrains 0 to 3", hgtools::kSampleDungeonGroundSlot, {"0", "64", "128", "192"}},
  };
  const std::vector<TEX_LIST> rows = DoriTexList();
  ASSERT_FALSE(rows.empty());
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.what);
    const TEX_LIST* row = nullptr;
    for (const TEX_LIST& candidate : rows) {
      // A negative value is passed over before the cast to unsigned, and the mask strips the flag
      // bits so that only the slot number is compared. The search does not stop at a match: if two
      // rows share a slot, the last one counts.
      if (candidate.slotAndFlags >= 0 && (static_cast<uint32_t>(candidate.slotAndFlags) & TEX_LIST::kSlotMask) ==
                                             static_cast<uint32_t>(s.slot)) {
        row = &candidate;
      }
    }
    ASSERT_NE(row, nullptr) << "slot " << s.slot << " has no row";
    EXPECT_NE(static_cast<uint32_t>(row->slotAndFlags) & TEX_LIST::kPackedBit, 0u) << "a pack, not one picture";
    const std::string folder = row->folder;
    ASSERT_TRUE(folder.starts_with("res/texture/")) << folder;
    for (const char* look : {"res/texture/", "res/classic/"}) {
      // Only the leading folder is exchanged, so "res/texture/A" with file "b" is looked for as
      // "res/texture/A/b" and "res/classic/A/b".
      const std::string path = look + folder.substr(std::string("res/texture/").size()) + "/" + row->file;
      const std::vector<uint8_t>* bytes = SampleTreeInMemory().Find(path);
      ASSERT_NE(bytes, nullptr) << path;
      BlobList pack(bytes->data(), bytes->size());
      std::set<std::string> held;
      for (const BlobEntry& entry : pack.Entries()) {
        held.insert(entry.name);
        EXPECT_EQ(entry.TypeText(), "png") << path << " " << entry.name;
      }
      // A pack may hold more pictures than these; only a missing name fails, while the loop above
      // wants each entry to be a png.
      for (const std::string& name : s.names) EXPECT_TRUE(held.contains(name)) << path << " lacks " << name;
    }
  }
}

}  // namespace
