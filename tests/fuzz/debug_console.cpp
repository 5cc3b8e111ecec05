// Fuzzes the debug console's line: typing it into the 1024-byte line, splitting it into words and running the command it names, with no game running.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/CWin32CheatSystem.h"
#include "platform/graphics/CWin32Font.h"
#include "tests/fuzz/FuzzSeeds.h"

namespace {

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  const char* lines[] = {"?", "help", "exit", "addhero 1 x", "addhero", "  addhero   1   x  ", "addhero 99999999999 x",
                         "nosuch word", "help\nexit"};
  int n = 0;
  for (const char* line : lines) {
    seeds.push_back({"line" + std::to_string(n++), std::vector<uint8_t>(line, line + std::strlen(line))});
  }
  std::string full(1100, 'a');
  full[7] = ' ';
  seeds.push_back({"long", std::vector<uint8_t>(full.begin(), full.end())});
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is typed text; a newline sends the line so far, as Enter does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CWin32Font ring;  // the debug print the commands write to
  CWin32CheatSystem console;
  int32_t open = 1;
  console.SetConsoleFlag(&open);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    console.Type(text.substr(start, end - start));
    fuzzseeds::CheckEnded(console.inputLine);
    // The split on its own: every word ends inside the line and has no space.
    char line[CWin32CheatSystem::kInputLineSize];
    std::memcpy(line, console.inputLine, sizeof line);
    char* words[CWin32CheatSystem::kMaxArguments] = {};
    const int count = SplitCommandLine(line, words, CWin32CheatSystem::kMaxArguments);
    if (count < 0 || count > CWin32CheatSystem::kMaxArguments) __builtin_trap();
    for (int i = 0; i < count; ++i) {
      if (words[i] < line || words[i] >= line + sizeof line || words[i][0] == '\0') __builtin_trap();
      if (std::strchr(words[i], ' ') != nullptr) __builtin_trap();
    }
    if (end < text.size()) {
      const int answer = console.Submit();
      if (answer != 0 && answer != 1) __builtin_trap();
      if (console.inputLine[0] != '\0') __builtin_trap();
    } else {
      console.Backspace();
      fuzzseeds::CheckEnded(console.inputLine);
    }
    start = end + 1;
  }
  // The ring's newest line is always ended inside its 256 bytes.
  if (std::memchr(ring.RingLine((ring.NextRingIndex() + CWin32Font::kRingLines - 1) % CWin32Font::kRingLines), '\0',
                  CWin32Font::kLineLength) == nullptr) {
    __builtin_trap();
  }
  return 0;
}
