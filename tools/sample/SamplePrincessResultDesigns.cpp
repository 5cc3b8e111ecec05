// The princess sample mode's designs of the stage result: the framed result window with a caption and a value per line, and the backdrop with the gold the princess carries.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

std::string PrincessResultAt(int x, int y, int z) {
  return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
}

// One line of the window: its caption on the left, its value after it and,
// for the records, the "new" mark on the right; the scene fills them all.
struct PrincessResultLine {
  const char* caption;
  const char* value;
  const char* mark;  // null for none
};

constexpr PrincessResultLine kPrincessResultLines[] = {
    {"BestTimeCap", "BestTime", nullptr},    {"StageTimeCap", "StageTime", "NewTime"},
    {"BestScoreCap", "BestScore", nullptr},  {"StageScoreCap", "StageScore", "NewScore"},
    {"RankCap", "Rank", nullptr},            {"SpentGoldCap", "SpentGold", nullptr},
    {"LeftGoldCap", "LeftGold", nullptr},
};
constexpr int kPrincessResultLineStep = 20;
constexpr int kPrincessResultTop = 12;
constexpr int kPrincessResultCaptionX = 16;
constexpr int kPrincessResultValueX = 120;
constexpr int kPrincessResultMarkX = 272;

}  // namespace

void AddSamplePrincessResultDesigns(UIDesignTableWriter& table) {
  // The window, left of the hopping princess (she stands at 400, 240).
  constexpr const char* kWindow = "PrincessResultWin";
  table.AddRoot(kWindow, kUIKindWindow, {"3", PrincessResultAt(16, 72, 60), "21", "10", kWhiteField});
  int y = kPrincessResultTop;
  for (const PrincessResultLine& line : kPrincessResultLines) {
    table.AddChild(kWindow, line.caption, kUIKindFont,
                   {PrincessResultAt(kPrincessResultCaptionX, y, 1), "100", kWhiteField, "", "-"});
    table.AddChild(kWindow, line.value, kUIKindFont,
                   {PrincessResultAt(kPrincessResultValueX, y, 1), "100", kWhiteField, "", "-"});
    if (line.mark != nullptr) {
      table.AddChild(kWindow, line.mark, kUIKindFont,
                     {PrincessResultAt(kPrincessResultMarkX, y, 1), "100", "255|224|96|255", "", "-"});
    }
    y += kPrincessResultLineStep;
  }
  // The backdrop: a band along the top with the gold carried, leaving the
  // view below free for the window and the princess.
  constexpr const char* kBackdrop = "PrincessResultBG";
  table.AddRoot(kBackdrop, kUIKindWindow, {"3", PrincessResultAt(0, 0, 40), "30", "2", "96|72|144|255"});
  table.AddChild(kBackdrop, "Title", kUIKindFont, {PrincessResultAt(16, 8, 1), "100", kWhiteField, "Stage result", "-"});
  table.AddChild(kBackdrop, "GoldCap", kUIKindFont, {PrincessResultAt(272, 8, 1), "100", kWhiteField, "Gold", "-"});
  table.AddChild(kBackdrop, "Gold", kUIKindFont, {PrincessResultAt(336, 8, 1), "100", kWhiteField, "", "-"});
}

}  // namespace hgtools
