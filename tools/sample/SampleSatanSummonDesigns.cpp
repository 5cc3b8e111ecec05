// The evil-lord battle's summon HUD design: the Big-4 button and its ready mark, the enemies left and the points collected.
#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {

std::vector<uint8_t> SampleSatanSummonDesigns() {
  constexpr const char* kDesign = "Satan_SummonButton";
  constexpr const char* kSheet = "SystemUI_base.bmp";
  UIDesignTableWriter table;
  table.AddRoot(kDesign);
  // The battle closes this gate while a script or a window holds the play.
  table.AddChild(kDesign, "UI", kUIKindOffset, {"0|0|0", "1", "1"});
  table.AddChild(kDesign, "Big4Button", kUIKindTex, {kSheet, "8|200|80", "0|0|32|32", "0|0|16|16", kWhiteField});
  table.AddChild(kDesign, "Big4Font", kUIKindFont, {"44|210|81", "100", kWhiteField, "Big-4!", "-"});
  // Work number 0: the enemies left; 1: the points collected; each after its caption.
  table.AddChild(kDesign, "Caption", kUIKindFont, {"336|250|81", "100", kWhiteField, "Enemies", "-"});
  table.AddChild(kDesign, "Caption", kUIKindFont, {"336|236|81", "100", kWhiteField, "Points", "-"});
  table.AddChild(kDesign, "font", kUIKindFont, {"400|250|81", "100", kWhiteField, "", "-"}, 0);
  table.AddChild(kDesign, "font", kUIKindFont, {"400|236|81", "100", kWhiteField, "", "-"}, 1);
  return table.Bytes();
}

void BuildSampleSatanSummonDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleSatanSummonDesignFile, SampleSatanSummonDesigns());
}

}  // namespace hgtools
