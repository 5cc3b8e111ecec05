// Sample setting lists: the string list's named texts (the gallery list is the gallery's own sample).
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/tables/TableRecords.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

// One name and text pair on its way into a string table. Both pointers are borrowed: the struct
// neither copies nor frees the characters, so they have to stay alive until StringTable has read
// the entry. The constexpr arrays below meet this with string literals, which last for the whole
// run.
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
    // The versus result's title.
    {"VersusResult", "Race result"},
};

// Sub-table 1: the hero quest's messages; some are formats with their values.
constexpr NamedText kHeroTexts[] = {
    {"VersusOpening", "Race to the goal in the corner!"},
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
    // The prompt over a town, dungeon or castle entrance the hero stands on.
    {"TownIn", "Entrance"},
    {"GetOn", "You mount up."},
    {"UseItem", "You use the %s."},
    {"CureItem", "You feel better."},
    {"InvalidItem", "That cannot be used now."},
    {"NoItem", "Your hands are empty."},
    {"ItemEmpty", "Nothing left to use."},
    {"LoseBattle", "You were driven back."},
    {"EscapeBattle", "You got away."},
    {"KillEnemy", "Defeated the %s!"},
    {"DungeonBattle", "Into the dungeon!"},
    {"SatanCastleBattle", "The castle gates open!"},
    // What the sample stages' event rows say.
    {"GoddessName", "Goddess"},
    {"S00_Opening1", "Brave one, the meadow awaits."},
    {"S01_Opening1", "The forest hides its exit well."},
    {"OpeningTalk2", "Hurry, the sand is falling!"},
    {"OpeningGoal", "Find the way out before time runs out."},
    {"S00_Hint", "The exit lies past the town."},
    {"S01_Hint", "Follow the path north."},
    {"S02_Opening1", "Monsters block the road ahead."},
    {"S02_Hint", "Beat the monsters on the road, then head south."},
    {"RoadCleared", "The road is clear."},
    {"S03_Opening1", "Hold out until the bell rings!"},
    {"S03_Hint", "The bell will ring soon. Stay alive."},
    {"S04_Opening1", "The pass climbs to the north."},
    {"S04_Hint", "The exit lies north of the road's end."},
    {"S05_Opening1", "The last road. The goal is near."},
    {"S05_Hint", "Walk to the road's end, then north."},
    {"StageOpening", "Another road to cross."},
    {"StageHint", "The exit lies past the town, to the south-east."},
    {"TimeLost", "Time slips away!"},
    {"TimeGained", "Time flows back!"},
    {"TownTalk", "They say the goddess helps those who hurry."},
    {"StageTimeUp", "The last grain of sand has fallen."},
    {"HalfTime", "Half of the time is gone."},
    {"FiveSeconds", "Five seconds left!"},
    {"TownVisited", "The town's gate closes behind you."},
    {"OldKeyFound", "An old key lies in the grass."},
    {"OldKeyHint", "Somewhere a lock waits for it."},
    {"OldKeyLabel", "The key is warm in your hand."},
    {"DoriRevived", "You wake up at the start."},
    {"DoriFell", "You collapse..."},
    {"EquipRolledBack", "Your gear is as it was on your first visit."},
    {"LowTimeTalk1", "Your time is nearly gone!"},
    {"LowTimeSeaTalk1", "Even at sea the sand runs low!"},
    {"LowTimeTalk2", "Find a goddess, quickly."},
    {"TrumpTalk1", "You cannot pay? Then I take it all."},
    {"TrumpTalk2", "Every coin, this once."},
    {"FirstLevelUp", "You feel stronger."},
    {"GoldHint", "Gold buys time at the goddess."},
    {"PrayerMessage", "Turn the hourglass, goddess!"},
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
    {"continent01", "Meadowlands"},
    {"continent02", "Whispering Woods"},
    {"continent03", "Ashen Marsh"},
    {"continent04", "Frostpeak Range"},
    {"continent05", "Hollow Citadel"},
    {"RSLT_TimeInfo", "Time    %s'%s\"%s"},
    {"RSLT_RankInfo", "Rank    %s"},
    {"RSLT_ExpInfo", "Experience  +%d"},
    {"RSLT_Lv_Lv", "Level up! +%d"},
    {"RSLT_Lv_Brave", "The knight grows braver."},
    {"RSLT_Lv_Tech", "Technique +%d"},
    {"RSLT_Lv_Guts", "Guts +%d"},
};


// Sub-table 4: the default names each mode's hero starts with.
constexpr NamedText kDefaultNames[] = {
    {"Dori_DefName", "Hero"},
    {"Satan_DefName", "Dark Lord"},
    {"Princess_DefName", "Princess"},
    {"Knight_DefName", "Knight"},
};

// Pairs an output file name with the entries that go into it. The vector's order is kept, since
// StringTable turns each entry's position into its row id.
struct SubTable {
  const char* file;
  std::vector<NamedText> texts;
};

// Packs the entries into fixed-size records, one per entry and in the given order. An empty list
// gives a table with no records. Names are not compared with each other, so a repeated name yields
// two rows with different ids.
std::vector<uint8_t> StringTable(const std::vector<NamedText>& texts) {
  TableWriter table(sizeof(StringListRow));
  for (size_t i = 0; i < texts.size(); ++i) {
    // A new value-initialised row on each pass keeps a long text from leaving its tail behind a
    // shorter one in the next record, and a field not set here does not carry stray bytes into the
    // file.
    StringListRow row{};
    // The id is the position within this table alone and starts again at 0 in the next one. In the
    // system texts "Yes" gets 0 and "VersusResult" gets 8. Inserting an entry in the middle moves
    // the ids of those after it, so a new text disturbs least at the end.
    row.id = static_cast<uint32_t>(i);
    SetText(row.name, texts[i].name);
    SetText(row.text, texts[i].text);  // the hash is the game's to compute
    table.AddRecord(row);
  }
  return table.Bytes();
}

// Sub-table 5: the evil-lord mode's texts.
std::vector<NamedText> SatanTexts() {
  // The source order is kept, so a text's place in the evil-lord list is also its row id in this
  // sub-table.
  std::vector<NamedText> texts;
  for (const SampleSatanText& text : SampleSatanTexts()) texts.push_back({text.name, text.text});
  return texts;
}

// Appends behind whatever the vector already holds and leaves the earlier entries in place, so the
// ids of the new texts begin at the vector's size on entry. Calling it twice on one vector joins
// two lists into a single run of ids.
void AddPrincessTexts(std::vector<NamedText>& texts, const std::vector<SamplePrincessText>& more) {
  for (const SamplePrincessText& text : more) texts.push_back({text.name.c_str(), text.text.c_str()});
}

// Sub-table 3: texts read by row, each name heading its run: the princess
// result's classes and captions, then the knights' yells.
std::vector<NamedText> RowTexts() {
  std::vector<NamedText> texts;
  // The result texts have to come before the yells because this table is read by position: one
  // more result text moves each yell down by one row.
  AddPrincessTexts(texts, SamplePrincessResultTexts());
  AddPrincessTexts(texts, SamplePrincessYellTexts());
  return texts;
}

// Sub-table 0: the system texts, then the princess classes' rank marks.
std::vector<NamedText> SystemTexts() {
  // The fixed array is copied into a vector so that it can grow. Its nine entries take ids 0 to 8,
  // and the first rank mark appended below gets id 9.
  std::vector<NamedText> texts(std::begin(kSystemTexts), std::end(kSystemTexts));
  AddPrincessTexts(texts, SamplePrincessRankMarks());
  return texts;
}

}  // namespace

// Gives the mode labels as table bytes without needing a tree. It uses the same array and the same
// packing as "StringList_Mode.dat" in BuildSampleLists, so the two agree as long as both keep to
// kModeTexts. The inner braces hold a begin and end pair, which fills the vector with the whole
// array.
std::vector<uint8_t> SampleModeTexts() { return StringTable({std::begin(kModeTexts), std::end(kModeTexts)}); }

// Adds the six string tables to the tree and then the index that lists them.
void BuildSampleLists(SampleTree& tree) {
  // The place in this array is the sub-table number that the comments above speak of: the system
  // texts are 0, the row texts 3 and the evil lord's 5. Reordering the entries would renumber the
  // sub-tables in the index, even though each file kept its contents.
  const SubTable strings[] = {
      {"StringList_System.dat", SystemTexts()},
      {"StringList_Dori.dat", {std::begin(kHeroTexts), std::end(kHeroTexts)}},
      {"StringList_Mode.dat", {std::begin(kModeTexts), std::end(kModeTexts)}},
      {"StringList_Rows.dat", RowTexts()},
      {"StringList_Names.dat", {std::begin(kDefaultNames), std::end(kDefaultNames)}},
      {"StringList_Satan.dat", SatanTexts()},
  };
  std::vector<std::string> stringFiles;
  for (const SubTable& sub : strings) {
    // The name is recorded in the same pass that adds the table, so the index lists exactly the
    // files written here, in the array's order.
    stringFiles.emplace_back(sub.file);
    tree.AddGlobalTable(sub.file, StringTable(sub.texts));
  }
  // The index is built after the loop because it needs the full list of names.
  tree.AddGlobalTable("List_StringList.dat", SettingListIndex(stringFiles));
}

}  // namespace hgtools
