// The knight's small scene designs on the 480 x 270 view: the game over with its dialog, and the total result with the campaign's rank title.
#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

// The game over: the caption from the start; the first step (decide, or the
// wait running out) opens the dialog, whose answer closes everything.
void AddKnightGameOverDesigns(UIDesignTableWriter& table) {
  constexpr const char* kControl = "KnightGameOver_Control";
  constexpr const char* kDialog = "KnightGameOver_Dialog";
  table.AddRoot(kControl);
  table.AddChild(kControl, "Caption", kUIKindFont, {"184|80|1", "100", kWhiteField, "GAME OVER", "-"});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Open", kDialog});
  table.AddChild(kControl, "Close", kUIKindEvent, {"Close"});
  AddSampleYesNoDialog(table, kDialog, "Make traps and try again?", "136|130|80");
}

// The total result: the window with the heading and the title line, which the
// scene centres in its 16-glyph field; decide closes it.
void AddKnightTotalResultDesigns(UIDesignTableWriter& table) {
  constexpr const char* kControl = "KnighTotalResult_Control";
  constexpr const char* kSum = "KnightSumResult";
  table.AddRoot(kControl);
  table.AddChild(kControl, "OpenWindow", kUIKindEvent, {"Open", kSum});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Close"});
  table.AddChild(kControl, "Close", kUIKindEvent, {"Close"});
  table.AddRoot(kSum);
  // The nodes after the frame are placed from its inside corner; the title's
  // node stands where a nine-letter title comes out centred.
  table.AddChild(kSum, "Frame", kUIKindWindow, {"0", "112|72|60", "16", "6", kWhiteField});
  table.AddChild(kSum, "Heading", kUIKindFont, {"80|12|70", "100", kWhiteField, "Your title", "-"});
  table.AddChild(kSum, "font", kUIKindFont, {"40|48|70", "100", kWhiteField, "", "-"}, 0);
}

}  // namespace

std::vector<uint8_t> SampleKnightSceneDesigns() {
  UIDesignTableWriter table;
  AddKnightGameOverDesigns(table);
  AddKnightTotalResultDesigns(table);
  return table.Bytes();
}

void BuildSampleKnightSceneDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleKnightSceneDesignFile, SampleKnightSceneDesigns());
}

}  // namespace hgtools
