// The versus scenes' sample pictures: the select sheet the stage select and the result read is there in every language and both looks.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/CWin32Graphics.h"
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

}  // namespace
