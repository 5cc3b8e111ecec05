// ScreenTexts: the texts the text device holds, read back from its laid-out cells, and a watch that collects every placeholder a run shows in place of a missing text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CFontDevice;

namespace hgtest {

// The text laid out in a slot of the device: printable characters as ASCII,
// spaces and line breaks as they were, any other glyph as '?'.
std::string SlotText(const CFontDevice& font, int slot);

// What the game shows where the text it asked for is missing: the sample
// text table's stand-in "<lang> text <n>", the text table's "text size over"
// and "non read text", or a string-list row's name standing in for its text
// (one word of joined capitalised words, such as "TownTalk").
bool IsPlaceholderText(std::string_view text);

// Reads the device's slots after frames (only the slots whose text changed)
// and keeps each placeholder once, with where it was seen.
class PlaceholderWatch {
 public:
  void Scan(const CFontDevice& font, std::string_view where);
  // "text (where)" for each placeholder seen, in the order first seen.
  const std::vector<std::string>& Seen() const { return seen_; }

 private:
  std::array<uint32_t, 64> hashes_{};
  std::vector<std::string> seen_;
};

}  // namespace hgtest
