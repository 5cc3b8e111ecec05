// The princess sample mode's designs of the stage select's windows: the stage's caption and best class, the key hints, the gold and knights beside the system menu, and the stage's details.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSelectLineScale = "100";
constexpr const char* kSelectHintScale = "80";
constexpr int kSelectLineStep = 18;
constexpr int kSelectLineX = 12;
constexpr int kSelectLineY = 8;

std::string SelectAt(int x, int y, int z) { return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z); }

void AddSelectLine(UIDesignTableWriter& table, const std::string& design, const std::string& node, int x, int y,
                   const char* text) {
  table.AddChild(design, node, kUIKindFont, {SelectAt(x, y, 1), kSelectLineScale, kWhiteField, text, "-"});
}

}  // namespace

void AddSamplePrincessSelectDesigns(UIDesignTableWriter& table) {
  // The stage's caption and best class along the bottom; the scene moves it
  // to the half of the view away from the cursor.
  table.AddRoot("PrincessStageSelect", kUIKindWindow, {"3", SelectAt(0, 206, 60), "14", "2", kWhiteField});
  AddSelectLine(table, "PrincessStageSelect", "Caption", kSelectLineX, kSelectLineY, "");
  AddSelectLine(table, "PrincessStageSelect", "Class", kSelectLineX, kSelectLineY + kSelectLineStep, "");

  // The keys along the top; "CosChg" leaves the view while no dress is unlocked.
  table.AddRoot("PrincessStageSelectCtr", kUIKindOffset);
  struct Hint {
    const char* node;
    int x;
    const char* text;
  };
  constexpr Hint kHints[] = {
      {"Move", 8, "Arrows: move"}, {"Decide", 114, "Circle: look"}, {"Menu", 220, "Square: menu"},
      {"CosChg", 330, "Triangle: dress"}};
  for (const Hint& hint : kHints) {
    table.AddChild("PrincessStageSelectCtr", hint.node, kUIKindFont,
                   {SelectAt(hint.x, 4, 1), kSelectHintScale, kWhiteField, hint.text, "-"});
  }

  // Beside the system menu: the gold and the knights to hire.
  table.AddRoot("PrincessContinuous", kUIKindWindow, {"3", SelectAt(312, 16, 60), "8", "2", kWhiteField});
  AddSelectLine(table, "PrincessContinuous", "GoldLabel", kSelectLineX, kSelectLineY, "Gold");
  AddSelectLine(table, "PrincessContinuous", "Gold", kSelectLineX + 64, kSelectLineY, "");
  AddSelectLine(table, "PrincessContinuous", "KnightLabel", kSelectLineX, kSelectLineY + kSelectLineStep, "Knights");
  AddSelectLine(table, "PrincessContinuous", "Knight", kSelectLineX + 64, kSelectLineY + kSelectLineStep, "");

  // The stage's eight detail lines, in the half of the view away from the stage.
  table.AddRoot("PrincessStageDetail", kUIKindWindow, {"3", SelectAt(0, 16, 60), "14", "9", kWhiteField});
  for (int line = 0; line < 8; ++line) {
    AddSelectLine(table, "PrincessStageDetail", "Column0" + std::to_string(line), kSelectLineX,
                  kSelectLineY + kSelectLineStep * line, "");
  }
}

}  // namespace hgtools
