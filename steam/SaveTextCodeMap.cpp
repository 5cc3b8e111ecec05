// Shift-JIS to UTF-8 for the save descriptions.
#include "steam/SaveTextCodeMap.h"

#include <cstring>

#include "compat/win32/ShiftJis.h"

namespace {

// Converts Shift-JIS text to UTF-8 one character at a time. ConvertSaveText uses this lead-byte
// test to join byte pairs into codes, and Lookup converts each code once and keeps the form in the
// caller's map for later calls.
bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

const std::string& SaveTextCodeMap::Lookup(uint16_t character) {
  auto found = forms_.find(character);
  if (found != forms_.end()) return found->second;
  char bytes[2];
  size_t length = 0;
  if (character > 0xFF) bytes[length++] = static_cast<char>(character >> 8);
  bytes[length++] = static_cast<char>(character & 0xFF);
  std::string form = compat::win32::SjisToUtf8(std::string_view(bytes, length));
  // A code that converts to more than one character was not one character.
  if (form.empty() || (length == 2 && form.find('?') != std::string::npos)) form.assign(1, '?');
  // The reference stays valid while further forms are added, but not after Clear.
  return forms_.emplace(character, std::move(form)).first->second;
}

void ConvertSaveText(const char* text, char* destination, SaveTextCodeMap& map, size_t size) {
  if (destination == nullptr || size == 0) return;
  size_t used = 0;
  const auto* at = reinterpret_cast<const uint8_t*>(text != nullptr ? text : "");
  while (*at != 0) {
    uint16_t character = *at++;
    // A lead byte right before the terminator is looked up alone, so the loop cannot step past the
    // end.
    if (IsLeadByte(static_cast<uint8_t>(character)) && *at != 0) character = static_cast<uint16_t>(character << 8 | *at++);
    const std::string& form = map.Lookup(character);
    // One byte is reserved for the terminator: with size 4 and used 2, a three-byte form gives 5 >
    // 3 and stops.
    if (used + form.size() > size - 1) break;
    std::memcpy(destination + used, form.data(), form.size());
    used += form.size();
  }
  destination[used] = '\0';
}
