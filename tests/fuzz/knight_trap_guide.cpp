// Fuzzes the knight's trap guides: a string-list sub-table from the input, loaded and hashed as the game does it, then every guide shown by the trap-making night and by the result, with indices past both ends.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "modes/knight/result/CKnightResult.h"
#include "modes/knight/root/KnightGuide.h"
#include "modes/knight/trapmake/CKnightTrapMake.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/StringList.h"
#include "runtime/tables/TableRecords.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/TableWriter.h"

namespace {

// The input is the one sub-table the index names.
const std::vector<uint8_t>& GuideIndex() {
  static const std::vector<uint8_t> index = hgtools::SettingListIndex({"StringList_Guide.dat"});
  return index;
}

// A row whose name and text are copied byte for byte, so a text can fill its
// field with no end inside it.
StringListRow GuideRow(const std::string& name, const std::string& text) {
  StringListRow row{};
  std::memcpy(row.name, name.data(), std::min(name.size(), sizeof row.name));
  std::memcpy(row.text, text.data(), std::min(text.size(), sizeof row.text));
  return row;
}

std::vector<uint8_t> GuideTable(std::initializer_list<StringListRow> rows) {
  hgtools::TableWriter table(sizeof(StringListRow));
  for (const StringListRow& row : rows) table.AddRecord(row);
  return table.Bytes();
}

fuzzseeds::Seeds MakeSeeds() {
  const std::string full(sizeof(StringListRow::text), 'g');
  const std::string unended(sizeof(StringListRow::name), 'N');
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("sample", hgtools::SampleModeTexts());
  seeds.emplace_back("long", GuideTable({GuideRow("SCARECROW_GUIDE", full), GuideRow("FENCE_GUIDE", "\n\n\n\n\n\n"),
                                         GuideRow("MEET_GUIDE", std::string(130, 'm') + "\nafter"),
                                         GuideRow("BOMB_GUIDE", "a\nb\nc\nd"), GuideRow("TACK_GUIDE", "")}));
  seeds.emplace_back("odd", GuideTable({GuideRow(unended, "no name end"), GuideRow("ZZZ_GUIDE", "\xFF\x81\n\x82\xA0\x1B"),
                                        GuideRow("TACK_GUIDE", "one\r\ntwo")}));
  seeds.emplace_back("none", GuideTable({}));
  return seeds;
}

CKnightTrapMake* g_night = nullptr;

// Every line shown ends inside the guide's buffer and holds no line break.
void CheckLines(const CKnightTrapMake& night) {
  for (int n = 0; n < knightguide::kLines; ++n) {
    const char* line = night.GuideLine(n);
    if (line == nullptr) continue;
    const size_t length = strnlen(line, knightguide::kSize);
    if (length >= knightguide::kSize || std::memchr(line, '\n', length) != nullptr) __builtin_trap();
    fuzzseeds::Touch(reinterpret_cast<const uint8_t*>(line), length);
  }
  if (night.GuideLine(knightguide::kLines) != nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  fuzzscreen::MakeScreen();
  g_night = new CKnightTrapMake();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Global* global = Global::GetInstance();
  GlobalCscv().Assign(hgtools::ContainerWriter()
                          .Add("List_StringList", "", GuideIndex())
                          .Add("StringList_Guide", "", std::span(data, size))
                          .Bytes());
  LoadSettingList("List_StringList.dat", global->stringList, StringList::kRecordSize);
  global->HashStringList();
  for (int i = -1; i <= CKnightTrapMake::kTools + 1; ++i) {
    g_night->ShowGuide(i);
    CheckLines(*g_night);
    CKnightResult::ShowTrapGuide(i);
  }
  FreeSettingList(global->stringList);
  return 0;
}
