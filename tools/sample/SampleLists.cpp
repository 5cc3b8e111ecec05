// Sample setting lists: the string list's named texts and the gallery list's four categories, with the gallery's placeholder pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

struct NamedText {
  const char* name;
  const char* text;
};

// Sub-table 0: system and menu texts.
constexpr NamedText kSystemTexts[] = {
    {"Yes", "Yes"},
    {"No", "No"},
    {"Loading", "Now loading"},
    {"SaveConfirm", "Save your progress?"},
    {"LoadConfirm", "Load this record?"},
    {"DeleteConfirm", "Delete this record?"},
    {"SaveDone", "Saved."},
    {"NoData", "No data"},
};

// Sub-table 1: the hero quest's messages; some are formats with their values.
constexpr NamedText kHeroTexts[] = {
    {"WinBattle", "You won the battle!"},
    {"GetReward", "Gained %d EXP and %d gold."},
    {"DoriEscape", "Run away"},
    {"FiledBattle", "Monsters appear!"},
    {"GetItem", "Obtained %s."},
    {"Possessed", "You already have %s."},
    {"PocketMax", "No room for %s."},
    {"BuyItem", "Bought %s."},
    {"ShopPocketMax", "Your hands are full: %s."},
    {"SoldOut", "SOLD OUT"},
    {"MoneyEmpty", "Not enough gold."},
    {"HpIsMax", "You are in perfect health."},
    {"CureHP", "Your wounds are healed."},
    {"TimeIsMax", "The hourglass is full."},
    {"TimeLeap", "The goddess turns the hourglass."},
    {"FeelEasy", "You feel at ease."},
};

// Sub-table 2: the other modes' labels.
constexpr NamedText kModeTexts[] = {
    {"Knight_c5th", "Squire"},        {"Knight_c4th", "Knight"},
    {"Knight_c3rd", "Captain"},       {"Knight_c2nd", "Commander"},
    {"Knight_c1st", "Paladin"},       {"SCARECROW_GUIDE", "Set a scarecrow\nto lure the enemy."},
    {"FENCE_GUIDE", "Build a fence\nto hold them back."},
    {"MEET_GUIDE", "Leave meat\nto distract them."},
    {"BOMB_GUIDE", "Place a bomb\nand stand clear."},
    {"TACK_GUIDE", "Scatter tacks\nto slow them down."},
    {"ZZZ_GUIDE", "A sleeping potion\nstops them cold."},
};

// Sub-table 3: texts read by row, each name heading its run.
constexpr NamedText kRowTexts[] = {
    {"PrincessClass", "Page"},         {"PrincessClass1", "Lady"},       {"PrincessClass2", "Princess"},
    {"PrincessClass3", "Queen"},       {"PrincessResult_ClearRank", "Rank"},
    {"PrincessYell_Normal", "Onward!"}, {"PrincessYell_Normal1", "Keep going!"},
    {"PrincessYell_Damage", "Ouch!"},   {"PrincessYell_HurryUp", "Hurry!"},
};

// Sub-table 4: the default names each mode's hero starts with.
constexpr NamedText kDefaultNames[] = {
    {"Dori_DefName", "Hero"},
    {"Satan_DefName", "Dark Lord"},
    {"Princess_DefName", "Princess"},
    {"Knight_DefName", "Knight"},
};

struct SubTable {
  const char* file;
  std::vector<NamedText> texts;
};

std::vector<uint8_t> StringTable(const std::vector<NamedText>& texts) {
  TableWriter table(sizeof(StringListRow));
  for (size_t i = 0; i < texts.size(); ++i) {
    StringListRow row{};
    row.id = static_cast<uint32_t>(i);
    SetText(row.name, texts[i].name);
    SetText(row.text, texts[i].text);  // the hash is the game's to compute
    table.AddRecord(row);
  }
  return table.Bytes();
}

std::vector<uint8_t> IndexTable(const std::vector<std::string>& files) {
  TableWriter index(sizeof(LIST_SETTING));
  for (size_t i = 0; i < files.size(); ++i) {
    LIST_SETTING row{};
    row.id = static_cast<uint32_t>(i);
    SetText(row.file, files[i]);
    index.AddRecord(row);
  }
  return index.Bytes();
}

// One gallery entry as the gallery reads it.
struct GalleryEntry {
  int32_t number;
  char name[32];
  int32_t kind;  // 1 always open, 2 not counted, else normal
  char caption[32];
  char description[256];
  char pictureFolder[64];
  char pictureFile[64];
  char pictureRect[32];  // "x,y,width,height"
  char thumbFolder[64];
  char thumbFile[64];
  int32_t thumbX;
  int32_t thumbY;
  int32_t thumbSize;  // 0: 32 pixels, 1: 64, 2: 16
  uint8_t unused[32];
};
static_assert(sizeof(GalleryEntry) == kGalleryRowSize);

struct Category {
  const char* file;
  const char* prefix;
  uint32_t colour;
};

constexpr Category kCategories[] = {
    {"Gallery_Monster.dat", "Monster", 0xFF803030u},
    {"Gallery_Item.dat", "Item", 0xFF308030u},
    {"Gallery_Event.dat", "Event", 0xFF303080u},
    {"Gallery_Extra.dat", "Extra", 0xFF808030u},
};
constexpr int kEntriesPerCategory = 4;
constexpr const char* kGalleryFolder = "res/texture/gallery";

std::vector<uint8_t> GalleryTable(SampleTree& tree, int category) {
  const Category& c = kCategories[category];
  const std::string thumbs = "thumbs_" + std::to_string(category) + ".png";
  ImageWriter sheet(256, 32, 0xFF000000u);
  TableWriter table(sizeof(GalleryEntry));
  for (int i = 0; i < kEntriesPerCategory; ++i) {
    const std::string name = std::string(c.prefix) + std::to_string(i);
    const std::string picture = "gal_" + std::to_string(category) + "_" + std::to_string(i) + ".png";
    const uint32_t shade = c.colour + static_cast<uint32_t>(i) * 0x00181818u;
    GalleryEntry entry{};
    entry.number = i;
    SetText(entry.name, name);
    entry.kind = i == 0 ? 1 : 0;
    SetText(entry.caption, name);
    SetText(entry.description, "A sample picture.\nNumber " + std::to_string(i) + " of its kind.");
    SetText(entry.pictureFolder, kGalleryFolder);
    SetText(entry.pictureFile, picture);
    SetText(entry.pictureRect, "0,0,256,256");
    SetText(entry.thumbFolder, kGalleryFolder);
    SetText(entry.thumbFile, thumbs);
    entry.thumbX = i * 32;
    entry.thumbY = 0;
    entry.thumbSize = 0;
    table.AddRecord(entry);
    tree.AddFile(std::string(kGalleryFolder) + "/" + picture,
                 ImageWriter(256, 256, shade).Fill(16, 16, 224, 224, shade ^ 0x00FFFFFFu).Png());
    sheet.Fill(i * 32 + 1, 1, 30, 30, shade);
  }
  tree.AddFile(std::string(kGalleryFolder) + "/" + thumbs, sheet.Png());
  return table.Bytes();
}

}  // namespace

void BuildSampleLists(SampleTree& tree) {
  const SubTable strings[] = {
      {"StringList_System.dat", {std::begin(kSystemTexts), std::end(kSystemTexts)}},
      {"StringList_Dori.dat", {std::begin(kHeroTexts), std::end(kHeroTexts)}},
      {"StringList_Mode.dat", {std::begin(kModeTexts), std::end(kModeTexts)}},
      {"StringList_Rows.dat", {std::begin(kRowTexts), std::end(kRowTexts)}},
      {"StringList_Names.dat", {std::begin(kDefaultNames), std::end(kDefaultNames)}},
  };
  std::vector<std::string> stringFiles;
  for (const SubTable& sub : strings) {
    stringFiles.emplace_back(sub.file);
    tree.AddGlobalTable(sub.file, StringTable(sub.texts));
  }
  tree.AddGlobalTable("List_StringList.dat", IndexTable(stringFiles));

  std::vector<std::string> galleryFiles;
  for (int category = 0; category < static_cast<int>(std::size(kCategories)); ++category) {
    galleryFiles.emplace_back(kCategories[category].file);
    tree.AddGlobalTable(kCategories[category].file, GalleryTable(tree, category));
  }
  tree.AddGlobalTable("Gallery_List.dat", IndexTable(galleryFiles));
}

}  // namespace hgtools
