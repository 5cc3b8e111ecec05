// The sample texts every screen asks for: each text-table index and string-list name the game's code uses exists in every sample language and is worded, not a placeholder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/MessagePages.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/StringList.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/OperateExplTable.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SampleTree.h"

namespace {

namespace fs = std::filesystem;
using hgtools::SampleTree;

// The folders of the game's code (the tools and tests are not the game).
constexpr const char* kCodeFolders[] = {"modes", "frontend", "steam", "runtime", "platform", "world", "devtools", "net"};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> CodeFiles() {
  std::vector<fs::path> files;
  const fs::path source = std::getenv("HOURGLASS_SOURCE_DIR");
  for (const char* folder : kCodeFolders) {
    if (!fs::exists(source / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
      const auto extension = entry.path().extension();
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) files.push_back(entry.path());
    }
  }
  return files;
}

// Where a text index is used, for the failure message.
using Uses = std::map<int, std::string>;

void Use(Uses& uses, int id, const std::string& where) {
  if (id >= 0 && !uses.contains(id)) uses[id] = where;
}

// The text-table indices the code names. The tables the code keeps (message
// pages, button guides) are read through their own accessors; the rest is
// found in the code that reads the text table: integer constants named for
// texts (kSomethingText, kSomethingCaption, kSomethingLabel(s), kSomethingNote,
// kQuestion, kTextSomething), literal indices, and the numbers a "...Text()"
// switch returns. A text of a row range (kFirstLabelText + row) is its first.
Uses TextIdsTheCodeUses() {
  Uses uses;
  for (int page = 0; page <= kLastMessagePage; ++page) {
    if (page == kFixedTextPage) continue;  // its text is fixed in the code
    const MessagePage* row = FindMessagePage(page);
    if (row == nullptr) continue;
    for (int16_t id : row->body) Use(uses, id, "message page " + std::to_string(page));
    for (int16_t id : row->keys) Use(uses, id, "message page " + std::to_string(page) + " key");
  }
  for (int kind = 0; kind < guide::kKinds; ++kind) {
    for (const guide::Entry& entry : guide::Layout(kind)) {
      if (entry.text > 0 && entry.text < guide::kBuiltInText) Use(uses, entry.text, "guide " + std::to_string(kind));
    }
  }
  const std::regex constant(
      R"(constexpr\s+(?:int|int16_t|int32_t)\s+(k\w+)\s*(?:\[[^\]]*\])?\s*=\s*([^;]*);)");
  const std::regex textName(R"(k\w*(Text|Texts|Caption|Captions|Label|Labels|Note|Notes|Question)|kText[A-Z]\w*)");
  const std::regex notText(R"(\w*(Slot|Slots|Margin|Size|Indent|Depth|Colour|Width|Height|X|Y|Spacing|SceneId|Texture|Count|Rows))");
  const std::regex literal(R"(GetTextById\((\d+)\))");
  const std::regex switchReturn(R"(case [^:;]+:\s*return (\d+);)");
  const std::regex number(R"(-?\d+)");
  std::set<fs::path> readers;
  for (const fs::path& file : CodeFiles()) {
    std::string text = ReadText(file);
    if (text.find("GetTextById(") == std::string::npos) continue;
    readers.insert(file);
    fs::path header = file;
    header.replace_extension(".h");
    if (file.extension() == ".cpp" && fs::exists(header)) text += ReadText(header);
    const std::string where = file.filename().string();
    for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
      Use(uses, std::stoi((*m)[1]), where);
    }
    for (std::sregex_iterator m(text.begin(), text.end(), switchReturn), end; m != end; ++m) {
      Use(uses, std::stoi((*m)[1]), where);
    }
  }
  // Constants of the readers and of every header (a derived menu names its question there).
  for (const fs::path& file : CodeFiles()) {
    if (!readers.contains(file) && file.extension() != ".h") continue;
    const std::string text = ReadText(file);
    const std::string where = file.filename().string();
    for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m) {
      const std::string name = (*m)[1];
      if (!std::regex_match(name, textName) || std::regex_match(name, notText)) continue;
      const std::string values = (*m)[2];
      for (std::sregex_iterator n(values.begin(), values.end(), number); n != end; ++n) {
        // The guide's built-in text is no index of the table.
        const int id = std::stoi(n->str());
        if (id != guide::kBuiltInText) Use(uses, id, where + " " + name);
      }
    }
  }
  return uses;
}

// The string-list names the code asks for by name.
std::map<std::string, std::string> StringNamesTheCodeUses() {
  std::map<std::string, std::string> names;
  const std::regex call(R"((GetLabelText|GetSettingText|MessageText|MessageRow|AddSettingMessage)\(([^;]*?)\)[;,)])");
  const std::regex quoted(R"q("([A-Za-z][A-Za-z0-9_]*)")q");
  const std::regex labelConstant(R"q(constexpr\s+const\s+char\s*\*\s*k\w*Label\s*=\s*"([A-Za-z][A-Za-z0-9_]*)")q");
  for (const fs::path& file : CodeFiles()) {
    const std::string text = ReadText(file);
    const std::string where = file.filename().string();
    for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
      const std::string arguments = (*m)[2];
      for (std::sregex_iterator q(arguments.begin(), arguments.end(), quoted); q != end; ++q) {
        names.emplace((*q)[1], where);
      }
    }
    if (text.find("GetLabelText(") == std::string::npos) continue;
    for (std::sregex_iterator m(text.begin(), text.end(), labelConstant), end; m != end; ++m) {
      names.emplace((*m)[1], where);
    }
  }
  return names;
}

// The sample's stand-in for a text it does not word: "<language> text <index>".
bool IsPlaceholder(const std::string& text, const char* language) {
  return text.empty() || text.starts_with(std::string(language) + " text ");
}

TEST(SampleTextsTest, EveryTextTheCodeUsesIsWordedInEveryLanguage) {
  const Uses uses = TextIdsTheCodeUses();
  // The scan finds the screens' texts: a few that every run shows.
  for (int id : {0, 168, 186, 255, 301, 306, 365}) EXPECT_TRUE(uses.contains(id)) << id;
  for (const char* language : SampleTree::kLanguages) {
    const std::vector<uint8_t>* bytes =
        hgtest::SampleTreeInMemory().Find(std::string("res/Text/TextTable_") + language + ".bin");
    ASSERT_NE(bytes, nullptr) << language;
    TextTable texts;
    texts.LoadFromBytes(*bytes);
    for (const auto& [id, where] : uses) {
      ASSERT_LT(static_cast<size_t>(id), texts.Count()) << language << ": text " << id << " (" << where << ")";
      EXPECT_FALSE(IsPlaceholder(texts.Get(id), language))
          << language << ": text " << id << " (" << where << ") reads \"" << texts.Get(id) << "\"";
    }
  }
}

TEST(SampleTextsTest, EveryStringListNameTheCodeUsesHasItsRow) {
  const auto names = StringNamesTheCodeUses();
  EXPECT_TRUE(names.contains("TownIn"));
  EXPECT_TRUE(names.contains("MoneyEmpty"));
  for (const char* language : SampleTree::kLanguages) {
    GlobalCscv().Assign(*hgtest::SampleTreeInMemory().Find(std::string("res/cscv/cscv_") + language + ".dct"));
    SettingList* list = nullptr;
    LoadSettingList("List_StringList.dat", list, StringList::kRecordSize);
    std::set<std::string> rows;
    for (int n = 0; list != nullptr && n < list->count; ++n) {
      for (int i = 0; i < StringList::RowCount(list, n); ++i) {
        const StringListRow* row = StringList::RowAt(list, n, i);
        EXPECT_NE(row->text[0], '\0') << language << ": " << row->name;
        rows.insert(row->name);
      }
    }
    FreeSettingList(list);
    for (const auto& [name, where] : names) {
      EXPECT_TRUE(rows.contains(name)) << language << ": \"" << name << "\" (" << where << ")";
    }
  }
  FreeCscvDictionary();
}

}  // namespace
