// Sample staff roll: its control and roll designs, the staff table "S01_Staffroll.dat" and the stage result list "DoriResultList.dat" with the total result's row.
#include <string>

#include "frontend/CStaffroll.h"
#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ResultListWriter.h"
#include "tools/writers/StaffrollWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {


}  // namespace

// The control design opens the roll's design and closes every design on
// "Close". The roll's design holds the picture behind the roll ("BG") and
// the black wallpaper over it that the white flash takes away.
std::vector<uint8_t> SampleStaffrollDesigns() {
  UIDesignTableWriter table;
  table.AddRoot(CStaffroll::kControlDesign);
  table.AddChild(CStaffroll::kControlDesign, "OpenWindow", kUIKindEvent, {"Open", CStaffroll::kRollDesign});
  table.AddChild(CStaffroll::kControlDesign, "Close", kUIKindEvent, {"Close"});
  table.AddRoot(CStaffroll::kRollDesign);
  table.AddChild(CStaffroll::kRollDesign, CStaffroll::kPictureNode, kUIKindTex,
                 {"Staffroll.png", "0|0|1", "0|0|480|270", "0|0|256|256", kWhiteField});
  table.AddChild(CStaffroll::kRollDesign, CStaffroll::kWallpaperNode, kUIKindTex,
                 {"", "0|0|2", "0|0|480|270", "0|0|0|0", "0|0|0|255"});
  return table.Bytes();
}

namespace {

// Forty rows: headings, invented names, blank rows between the groups, and
// a line with a percent sign, shown as written.
std::vector<uint8_t> StaffTable() {
  StaffrollWriter staff;
  staff.Add("Hourglass Quest").Add("").Add("- Staff -").Add("");
  const char* groups[][4] = {
      {"Direction", "Aster Vale", "Brin Holloway", ""},
      {"Programming", "Cora Lindqvist", "Dario Menz", "Esme Oduya"},
      {"Art", "Fenna Rask", "Gil Torvan", "Hana Ibsen"},
      {"Music and Sound", "Ivo Strand", "Juno Marlow", ""},
      {"Level Design", "Kai Brenner", "Lise Aalto", "Milo Quist"},
      {"Testing", "Nora Pell", "Otto Varga", "Pia Sandal"},
  };
  for (const auto& group : groups) {
    staff.Add(std::string("[ ") + group[0] + " ]");
    for (int i = 1; i < 4; ++i) {
      if (group[i][0] != '\0') staff.Add(group[i]);
    }
    staff.Add("");
  }
  staff.Add("Made with 100% care and %s of tea");
  staff.Add("");
  staff.Add("Thank you for playing!");
  return staff.Bytes();
}

// The defaults row, then the first stage and the stages whose quests end in
// the staff roll: the evil-lord, princess and knight stages and the two extra
// modes' courses; last the total result's row 999.
std::vector<uint8_t> ResultList() {
  ResultListWriter list;
  tagCscvResultList& defaults = list.Add(0, {300000, 420000, 600000, 900000, 1200000});
  ResultListWriter::SetGradeTitles(defaults, {"Legend", "Hero", "Knight", "Squire", "Wanderer"});
  ResultListWriter::SetCondition(defaults, 0, "Clear within 10 minutes", 0, 600000);
  ResultListWriter::SetCondition(defaults, 1, "Reach level 5", 4, 5);
  // The first stage is short: its limits are tighter and its second
  // condition asks for gold instead of levels.
  tagCscvResultList& first = list.Add(0, {60000, 120000, 180000, 240000, -1});
  ResultListWriter::SetCondition(first, 1, "Keep 200 gold", 3, 200);
  for (int32_t stage : {58, 59, 60}) list.Add(stage, {600000, 900000, -1, -1, -1});
  for (int32_t stage : {100, 101}) list.Add(stage, {1800000, 2400000, 3000000, -1, -1});
  // The whole run's grade titles; its limits are the defaults'.
  tagCscvResultList& total = list.Add(999, {-1, -1, -1, -1, -1});
  ResultListWriter::SetGradeTitles(total, {"Living Legend", "True Hero", "Brave Soul", "Traveller", "Dreamer"});
  return list.Bytes();
}

}  // namespace

void BuildSampleStaffroll(SampleTree& tree) {
  tree.AddGlobalTable("UI_Staffroll.dat", SampleStaffrollDesigns());
  tree.AddGlobalTable(tagStaffroll::kFileName, StaffTable());
  tree.AddGlobalTable(tagCscvResultList::kFileName, ResultList());
}

}  // namespace hgtools
