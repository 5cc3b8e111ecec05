// Sample language text tables: every index the game reads, with a few texts worded.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/sample/SampleMessageTexts.h"
#include "tools/sample/SampleSystemUI.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/TextTableWriter.h"

namespace hgtools {
namespace {

constexpr int kTexts = 420;

struct KnownText {
  int index;
  const char* text;
};

constexpr KnownText kKnownTexts[] = {
    {0, "Press any key"}, {219, "Level up!"}, {345, "Traveller"},
};

std::string TextOf(int index, const char* language) {
  for (int i = 0; i < 6; ++i) {
    if (std::string_view(language) != SampleTree::kLanguages[i]) continue;
    if (auto own = SystemUIText(index, i)) return *own;
  }
  const auto worded = [language](std::string text) {
    return language[0] == 'e' ? text : text + " (" + language + ")";
  };
  for (const KnownText& known : kKnownTexts) {
    if (known.index == index) return worded(known.text);
  }
  if (auto page = MessagePageText(index)) return worded(*page);
  char text[32];
  std::snprintf(text, sizeof text, "%s text %03d", language, index);
  return text;
}

}  // namespace

void BuildSampleTexts(SampleTree& tree) {
  for (const char* language : SampleTree::kLanguages) {
    TextTableWriter table;
    for (int index = 0; index < kTexts; ++index) table.Add(TextOf(index, language));
    tree.AddFile(std::string("res/Text/TextTable_") + language + ".bin", table.Bytes());
  }
}

}  // namespace hgtools
