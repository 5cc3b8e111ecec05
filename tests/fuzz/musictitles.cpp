// Fuzzes the music list's rows as the music player shows them: every row prepared as the sound manager loads it, its title and second text put into the player's list and information lines.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/CMusicPlayer.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/sound/SoundRows.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace {

tagCscvBGMList Row(const std::string& name, const std::string& title, const std::string& text) {
  tagCscvBGMList row{};
  hgtools::SetText(row.name, name);
  hgtools::SetText(row.folder, "res/BGM");
  hgtools::SetText(row.file, name + ".wav");
  hgtools::SetText(row.title, title);
  hgtools::SetText(row.text, text);
  return row;
}

fuzzseeds::Seeds MakeSeeds() {
  hgtools::TableWriter plain(sizeof(tagCscvBGMList));
  plain.AddRecord(Row("BGM_PLAY_01", "Sample Track 1", "A tone of 220 Hz"));
  plain.AddRecord(Row("BGM_PLAY_02", "\x83\x65\x83\x58\x83\x67", "\x81\xF4"));  // Shift-JIS texts
  // Printf marks, a cut Shift-JIS pair, and fields filled to their ends with no terminator.
  hgtools::TableWriter awkward(sizeof(tagCscvBGMList));
  awkward.AddRecord(Row("BGM_PLAY_01", "%s%n%x%%", "%n%n%n%s"));
  awkward.AddRecord(Row("BGM_PLAY_02", "\x82", std::string(195, 'w')));
  tagCscvBGMList full{};
  std::memset(&full, 'x', sizeof full);
  awkward.AddRecord(full);
  return {{"plain", plain.Bytes()}, {"awkward", awkward.Bytes()}, {"empty", hgtools::TableWriter(sizeof full).Bytes()}};
}

// The line fits its buffer and ends where its length says.
void CheckLine(const char* out, size_t length) {
  if (length >= CMusicPlayer::kTextSize || std::strlen(out) != length) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a music-list payload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable table;
  fuzzseeds::HoldPayload(table, data, size);
  if (!table.LoadChecked("Fuzz.dat", sizeof(tagCscvBGMList), "tagCscvBGMList")) return 0;
  char out[CMusicPlayer::kTextSize];
  for (uint32_t i = 0; i < table.GetNum() && i < 4096; ++i) {
    auto* row = reinterpret_cast<tagCscvBGMList*>(table.GetData(i));
    if (row == nullptr) __builtin_trap();
    CSoundMgr::PrepareMusicRow(*row);
    const int number = static_cast<int>(i) + 1;
    CheckLine(out, CMusicPlayer::FormatListRow(out, sizeof out, number, *row));
    // The title follows the number and its full stop whole, whatever marks it holds, when it fits.
    const size_t prefix = static_cast<size_t>(std::snprintf(nullptr, 0, "%02d", number)) + 2;
    const size_t title = std::strlen(CMusicPlayer::TitleOf(*row));
    if (prefix + title < sizeof out && std::strcmp(out + prefix, CMusicPlayer::TitleOf(*row)) != 0) __builtin_trap();
    for (int32_t workNum = -1; workNum <= 4; ++workNum) {
      CheckLine(out, CMusicPlayer::FormatInfo(out, sizeof out, workNum, row));
    }
  }
  return 0;
}
