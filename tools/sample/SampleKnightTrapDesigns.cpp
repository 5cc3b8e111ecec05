// The knight's trap-making night "KnightTrapMake" on the 480 x 270 view: a row of six entries (five tools and sleep), each a frame, an icon and a level line, and the campfire's glow.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kTrapDesignSheet = "SystemUI_base.bmp";
constexpr int kTrapEntries = 6;  // the five tools, then sleep
constexpr int kTrapTools = 5;

std::string TrapPoint(int x, int y, int z) {
  return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
}

// Entry n's "IconBase" frame, its "Icon" (the scene gives it the tool's unit
// picture as the design opens) and its "Font" level line, work number n each.
void AddTrapEntries(UIDesignTableWriter& table, const char* design) {
  for (int n = 0; n < kTrapEntries; ++n) {
    const int x = 88 + 60 * n;
    table.AddChild(design, "IconBase", kUIKindTex,
                   {kTrapDesignSheet, TrapPoint(x, 96, 400), "-20|-20|40|40", "160|320|32|32", kWhiteField}, n);
    if (n >= kTrapTools) continue;
    table.AddChild(design, "Icon", kUIKindTex,
                   {kTrapDesignSheet, TrapPoint(x, 96, 410), "-16|-16|32|32", "0|0|32|32", kWhiteField}, n);
    table.AddChild(design, "Font", kUIKindFont, {TrapPoint(x - 20, 124, 420), "100", kWhiteField, "", "-"}, n);
  }
}

}  // namespace

std::vector<uint8_t> SampleKnightTrapDesigns() {
  constexpr const char* kDesign = "KnightTrapMake";
  UIDesignTableWriter table;
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "Fire", kUIKindTex,
                 {kTrapDesignSheet, TrapPoint(240, 40, 300), "-24|-24|48|48", "192|320|32|32", kWhiteField});
  AddTrapEntries(table, kDesign);
  return table.Bytes();
}

void BuildSampleKnightTrapDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleKnightTrapDesignFile, SampleKnightTrapDesigns());
}

}  // namespace hgtools
