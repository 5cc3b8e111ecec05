// The versus scenes' sample pictures: the select sheet the stage select and the result read is there in every language and both looks, and so are the texts the versus screens' button guide names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/text/TextTable.h"
#include "tests/platform/graphics/GraphicsFixture.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SampleTree.h"

namespace {

TEST(SampleVersusScenesTest, TheSelectSheetIsThereInEveryLanguageAndBothLooks) {
  testing_graphics::FakeEnvironment environment;
  for (int language = 0; language < 6; ++language) {
    environment.language = language;
    for (const char* look : {"texture", "classic"}) {
      for (const char* picture : {"adhocselect.bmp", "adhocselect.png"}) {
        const std::string path = LocalizeFileName((std::string("res/") + look + "/adhoc/" + picture).c_str());
        EXPECT_NE(hgtest::SampleTreeInMemory().Find(path), nullptr) << path << " in language " << language;
      }
    }
  }
}

TEST(SampleVersusScenesTest, TheVersusScreensGuideTextsAreThereInEveryLanguage) {
  // The guide kinds of the map choice, the rules, the entry, the handicap, the
  // result and the game over name these texts.
  const int texts[] = {178, 182, 183, 204, 238, 267, 276, 277};
  for (const char* language : hgtools::SampleTree::kLanguages) {
    SCOPED_TRACE(language);
    const std::vector<uint8_t>* bytes =
        hgtest::SampleTreeInMemory().Find(std::string("res/Text/TextTable_") + language + ".bin");
    ASSERT_NE(bytes, nullptr);
    TextTable table;
    table.LoadFromBytes(*bytes);
    for (int id : texts) {
      const char* text = table.Get(id);
      ASSERT_NE(text, nullptr) << "text " << id;
      EXPECT_STRNE(text, "") << "text " << id;
    }
  }
}

}  // namespace
