// The save titles' conversion from Shift-JIS through the code map.
#include "steam/ConvertSaveText.h"

#include "steam/SaveTextCodeTable.h"

namespace {

// The lead bytes of a two-byte character: high nibble 8, 9, 14 or 15.
bool IsLeadByte(uint8_t byte) {
  const unsigned nibble = byte >> 4;
  return nibble == 0x8 || nibble == 0x9 || nibble == 0xE || nibble == 0xF;
}

int ByteLength(uint32_t value) {
  if (value < 0x100) return 1;
  if (value <= 0xFFFF) return 2;
  if (value < 0x1000000) return 3;
  return 4;
}

constexpr uint32_t kUnmapped = '?';

}  // namespace

SaveTextCodeMap MakeSaveTextCodeMap() {
  SaveTextCodeMap map;
  for (const SaveTextCode& code : kSaveTextCodes) map.emplace(code.shiftJis, code.utf8);
  return map;
}

bool ConvertSaveText(const char* source, char* out, const SaveTextCodeMap& map, int capacity) {
  if (out == nullptr) return false;
  if (capacity <= 0) return false;
  const auto* at = reinterpret_cast<const uint8_t*>(source != nullptr ? source : "");
  char* write = out;
  while (*at != 0) {
    uint32_t code = *at++;
    if (IsLeadByte(static_cast<uint8_t>(code))) {
      // A lead byte at the end: the text ends before it, and it all fitted.
      if (*at == 0) break;
      code = code << 8 | *at++;
    }
    uint32_t value = code;
    if (code >= 0x80) {
      auto found = map.find(code);
      value = found != map.end() ? found->second : kUnmapped;
    }
    const int length = ByteLength(value);
    if (capacity < length + 1) {
      *write = '\0';
      return false;
    }
    for (int shift = (length - 1) * 8; shift >= 0; shift -= 8) *write++ = static_cast<char>((value >> shift) & 0xFF);
    capacity -= length;
  }
  *write = '\0';
  return true;
}
