// The evil-lord world map's and results' designs: the map with its cursor and arrows, the stage pane, the stage check and the world menus, the stage result window with its clear mark, and the campaign's total.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSatanSheet = "SystemUI_base.bmp";
constexpr const char* kSatanFade = "0|0|0|255";
constexpr const char* kSatanFadeFrames = "10";

std::string SatanAt(int x, int y, int z) {
  return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
}

void AddSatanFont(UIDesignTableWriter& table, const char* design, const char* name, int x, int y, const char* text,
                  int32_t work = 0) {
  table.AddChild(design, name, kUIKindFont, {SatanAt(x, y, 1), "100", kWhiteField, text, "-"}, work);
}

// A column menu: a frame, a heading, one column per choice with its work
// number and a bar the column cursor lays over the chosen one. The nodes
// after the frame sit relative to its content corner.
void AddSatanColumns(UIDesignTableWriter& table, const char* design, int x, int y, const char* heading,
                     std::initializer_list<std::pair<const char*, int32_t>> columns) {
  table.AddRoot(design);
  table.AddChild(design, "Frame", kUIKindWindow,
                 {"0", SatanAt(x, y, 80), "12", std::to_string(columns.size()), kWhiteField});
  AddSatanFont(table, design, "Heading", 8, 0, heading);
  int row = 0;
  for (const auto& [text, work] : columns) {
    char name[16];
    std::snprintf(name, sizeof name, "Column%02d", row);
    AddSatanFont(table, design, name, 16, 16 + 14 * row, text, work);
    ++row;
  }
  table.AddChild(design, "Cursor", kUIKindTex, {kSatanSheet, "16|16|1", "0|0|176|13", "0|0|16|16", "255|255|255|70"});
}

// The control: the decide on a stage opens the stage check, whose first
// column starts the battle; cancel on the map opens the world menu; the
// end menu's "yes" leaves the mode.
void AddWorldMapControl(UIDesignTableWriter& table) {
  constexpr const char* kControl = "SatanWorldMap_Control";
  table.AddRoot(kControl);
  table.AddChild(kControl, "OpenWindow", kUIKindEvent, {"Open", "SatanWorldMap", "SatanRoom"});
  // The map comes up out of the result's white, or the mode's start.
  table.AddChild(kControl, "OpenWindow", kUIKindEvent, {"Fade", "IN", "255|255|255|255", kSatanFadeFrames, ""});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Open", "StageCheck"});
  table.AddChild(kControl, "Step01", kUIKindEvent, {"Close", kSatanFade, kSatanFadeFrames});
  table.AddChild(kControl, "OpenWorldMenu", kUIKindEvent, {"Open", "SatanWorldMenu"});
  // The end menu takes the world menu's place: one column cursor at a time.
  table.AddChild(kControl, "OpenEndMenu", kUIKindEvent, {"Mes", "SatanWorldMenu", "3"});
  table.AddChild(kControl, "OpenEndMenu", kUIKindEvent, {"Open", "SatanWorldMenu_End"});
  for (const char* dialog : {"StageCheck", "SatanWorldMenu", "SatanWorldMenu_End"}) {
    table.AddChild(kControl, "CloseDialog", kUIKindEvent, {"Mes", dialog, "3"});
  }
  table.AddChild(kControl, "CloseUI", kUIKindEvent, {"Close", kSatanFade, kSatanFadeFrames});
  table.AddChild(kControl, "Close", kUIKindEvent, {"Close"});

  constexpr const char* kMap = "SatanWorldMap";
  table.AddRoot(kMap);
  table.AddChild(kMap, "Back", kUIKindTex, {kSatanSheet, "0|0|0", "0|0|480|270", "0|0|16|16", "40|40|60|255"});
  table.AddChild(kMap, "Map", kUIKindTex, {kSatanSheet, "0|0|1", "0|0|752|534", "0|0|16|16", "90|70|60|255"});
  AddSatanFont(table, kMap, "font", 8, 4, "Scenario_00");
  // The cursor is the place the lord's figure and the open ways' arrows
  // stand around: they follow it as map sprites.
  table.AddChild(kMap, "Cursor", kUIKindOffset, {"0|0|50", "1", "0"});
  table.AddChild(kMap, "Satan", kUIKindTex, {"maou_chara.png", "0|-14|3", "0|0|32|32", "0|0|32|32", kWhiteField});
  const int32_t arrows[4][3] = {{1, 12, -22}, {2, 36, 12}, {4, 12, 36}, {8, -12, 12}};
  for (const auto& arrow : arrows) {
    table.AddChild(kMap, "TexArrow", kUIKindTex,
                   {kSatanSheet, SatanAt(arrow[1], arrow[2], 51), "0|0|8|8", "0|16|8|8", "255|220|80|255"}, arrow[0]);
  }

  // The stage pane along the bottom of the view: the stage's name and its
  // two description lines on the left, its best time and rank on the right,
  // one mark per cleared stage below them.
  constexpr const char* kRoom = "SatanRoom";
  table.AddRoot(kRoom);
  table.AddChild(kRoom, "Frame", kUIKindWindow, {"0", "8|184|60", "27", "3", kWhiteField});
  for (int32_t line = 0; line < 3; ++line) AddSatanFont(table, kRoom, "font", 0, 14 * line, "", line);
  AddSatanFont(table, kRoom, "Result", 330, 0, "", 0);
  AddSatanFont(table, kRoom, "Result", 330, 14, "", 1);
  for (int32_t stage = 0; stage < 30; ++stage) {
    table.AddChild(kRoom, "Icon", kUIKindTex,
                   {kSatanSheet, SatanAt(290 + 5 * stage, 34, 2), "0|0|4|4", "0|0|4|4", "240|200|80|255"}, stage);
  }

  AddSatanColumns(table, "StageCheck", 248, 36, "Enter this stage?", {{"Start", 0}, {"Back", 1}});
  AddSatanColumns(table, "SatanWorldMenu", 24, 32, "World menu", {{"Save", 2}, {"Leave the campaign", 4}, {"Close", 1}});
  AddSatanColumns(table, "SatanWorldMenu_End", 248, 36, "Leave the campaign?", {{"Yes", 5}, {"No", 1}});
}

// The result: the first decide goes on to the experience (and a level-up,
// when one comes, is shown at the next step); the last decide closes. The
// window's lines sit relative to its content corner.
void AddResultDesigns(UIDesignTableWriter& table) {
  constexpr const char* kControl = "SatanResult_Control";
  table.AddRoot(kControl);
  table.AddChild(kControl, "OpenWindow", kUIKindEvent, {"Open", "SatanResult_Window", "SatanResult_Clear"});
  table.AddChild(kControl, "OpenWindow", kUIKindEvent, {"Out", "LevelUp"});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Draw", "ExpCaption"});
  table.AddChild(kControl, "Step01", kUIKindEvent, {"Draw", "LevelUp"});
  table.AddChild(kControl, "Step02", kUIKindEvent, {"Close", "255|255|255|255", kSatanFadeFrames});
  table.AddChild(kControl, "Close", kUIKindEvent, {"Close", "255|255|255|255", kSatanFadeFrames});

  constexpr const char* kWindow = "SatanResult_Window";
  table.AddRoot(kWindow);
  table.AddChild(kWindow, "Frame", kUIKindWindow, {"0", "112|80|60", "14", "7", kWhiteField});
  const char* captions[4] = {"Time", "Honour", "Defeated", "Experience"};
  for (int32_t line = 0; line < 3; ++line) {
    AddSatanFont(table, kWindow, "Caption", 8, 4 + 20 * line, captions[line]);
    AddSatanFont(table, kWindow, "font", 120, 4 + 20 * line, "", line);
  }
  AddSatanFont(table, kWindow, "ExpCaption", 8, 64, captions[3]);
  AddSatanFont(table, kWindow, "font", 120, 64, "", 3);
  AddSatanFont(table, kWindow, "LevelUp", 72, 90, "Level up!");

  constexpr const char* kClear = "SatanResult_Clear";
  table.AddRoot(kClear);
  table.AddChild(kClear, "img", kUIKindTex, {kSatanSheet, "160|24|70", "0|0|160|32", "0|0|16|16", "40|30|60|255"});
  AddSatanFont(table, kClear, "font", 190, 32, "STAGE CLEAR");

  constexpr const char* kTotal = "SatanTotalResult_Control";
  table.AddRoot(kTotal);
  table.AddChild(kTotal, "OpenWindow", kUIKindEvent, {"Open", "SatanSumResult"});
  table.AddChild(kTotal, "Step00", kUIKindEvent, {"Close", kSatanFade, kSatanFadeFrames});
  table.AddChild(kTotal, "Close", kUIKindEvent, {"Close"});

  // The grade comes before the frame: it is centred on the screen, not in the window.
  constexpr const char* kSum = "SatanSumResult";
  table.AddRoot(kSum);
  table.AddChild(kSum, "font", kUIKindFont, {SatanAt(240, 64, 70), "100", kWhiteField, "", "-"}, 0);
  table.AddChild(kSum, "Frame", kUIKindWindow, {"0", "96|40|60", "16", "10", kWhiteField});
  AddSatanFont(table, kSum, "Heading", 8, 0, "Your reign");
  const char* totals[4] = {"Completion", "Time", "Defeated", "Summoned"};
  for (int32_t line = 1; line <= 4; ++line) {
    AddSatanFont(table, kSum, "Caption", 16, 40 + 20 * line, totals[line - 1]);
    AddSatanFont(table, kSum, "font", 150, 40 + 20 * line, "", line);
  }
}

}  // namespace

std::vector<uint8_t> SampleSatanSelectDesigns() {
  UIDesignTableWriter table;
  AddWorldMapControl(table);
  AddResultDesigns(table);
  return table.Bytes();
}

void BuildSampleSatanSelectDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleSatanSelectDesignFile, SampleSatanSelectDesigns());
}

}  // namespace hgtools
