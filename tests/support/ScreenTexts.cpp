// The texts of the text device's slots read back, and the placeholder watch.
#include "tests/support/ScreenTexts.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "runtime/text/CFontDevice.h"
#include "runtime/text/FullWidth.h"

namespace hgtest {
namespace {

// Full-width code to the printable ASCII character it was made from.
const std::map<uint16_t, char>& AsciiOfFullWidth() {
  // Built on the first call by running the forward conversion over the 95 printable characters and
  // storing each pair reversed, so the table follows whatever fullwidth::FromAscii does.
  static const std::map<uint16_t, char> table = [] {
    std::map<uint16_t, char> made;
    for (int c = 0x20; c <= 0x7E; ++c) made[fullwidth::FromAscii(static_cast<uint8_t>(c))] = static_cast<char>(c);
    return made;
  }();
  return table;
}

bool AllDigits(std::string_view text) {
  // all_of is true for an empty range, so the empty check is what rejects a " text " with no
  // number after it.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(uint8_t(c)); });
}

// "TownTalk": two or more capitalised words joined, nothing else.
bool JoinedWords(std::string_view text) {
  int words = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (!std::isupper(uint8_t(text[at]))) return false;
    size_t end = at + 1;
    while (end < text.size() && std::islower(uint8_t(text[end]))) ++end;
    // A capital needs a small letter after it, so "NPCTalk" fails at its first letter, and spaces
    // or digits fail the capital test above.
    if (end == at + 1) return false;
    ++words;
    at = end;
  }
  return words >= 2;
}

}  // namespace

std::string SlotText(const CFontDevice& font, int slot) {
  const TextSlot& laid = font.Slot(slot);
  std::string text;
  for (const GlyphCell& cell : laid.cells) {
    // The first unused cell ends the text, whatever the cells after it hold.
    if (cell.used == 0) break;
    if (cell.IsLineBreak()) {
      text += '\n';
    } else if (cell.Code() == 0) {
      text += ' ';  // an empty advance: a space
    } else if (cell.IsWide()) {
      // One wide cell can hold several characters, and each gives one character of the result.
      for (int i = 0; i < cell.wideLength; ++i) text += cell.wide[i] < 0x7F ? char(cell.wide[i]) : '?';
    } else {
      const auto& ascii = AsciiOfFullWidth();
      const auto found = ascii.find(cell.Code());
      text += found != ascii.end() ? found->second : '?';
    }
  }
  return text;
}

bool IsPlaceholderText(std::string_view text) {
  if (text.find("text size over") != std::string_view::npos || text.find("non read text") != std::string_view::npos) {
    return true;
  }
  // The search goes on after a failed match, since an ordinary " text " may stand before the
  // placeholder. In "eng text 12" the match is at 3, the language is "eng", and the digits run
  // from 9 up to 11.
  for (size_t at = text.find(" text "); at != std::string_view::npos; at = text.find(" text ", at + 1)) {
    if (at < 3) continue;
    const std::string_view language = text.substr(at - 3, 3);
    size_t end = at + 6;
    while (end < text.size() && std::isdigit(uint8_t(text[end]))) ++end;
    if (std::all_of(language.begin(), language.end(), [](char c) { return std::islower(uint8_t(c)); }) &&
        AllDigits(text.substr(at + 6, end - at - 6))) {
      return true;
    }
  }
  // Unlike the searches above, this one must fit the whole text, so a sentence containing
  // "TownTalk" is not a placeholder.
  return JoinedWords(text);
}

void PlaceholderWatch::Scan(const CFontDevice& font, std::string_view where) {
  for (int slot = 0; slot < CFontDevice::kSlots; ++slot) {
    const uint32_t hash = font.Slot(slot).hash;
    // The remembered hashes start at zero, so a slot whose hash is zero is passed over until it
    // changes. A placeholder that stays in its slot is not recorded again under a later `where`.
    if (hash == hashes_[size_t(slot)]) continue;
    hashes_[size_t(slot)] = hash;
    const std::string text = SlotText(font, slot);
    if (!IsPlaceholderText(text)) continue;
    std::string entry = text + " (" + std::string(where) + ")";
    // The place is part of the comparison: one text seen in two places gives two entries.
    if (std::find(seen_.begin(), seen_.end(), entry) == seen_.end()) seen_.push_back(std::move(entry));
  }
}

}  // namespace hgtest
