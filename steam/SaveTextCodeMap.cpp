// Shift-JIS to UTF-8 for the save descriptions.
#include "steam/SaveTextCodeMap.h"

#include <iconv.h>

#include <cstring>

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

bool IsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

SaveTextCodeMap::SaveTextCodeMap() : converter_(iconv_open("UTF-8", "CP932")) {}

SaveTextCodeMap::~SaveTextCodeMap() {
  if (converter_ != kNoConverter) iconv_close(static_cast<iconv_t>(converter_));
}

SaveTextCodeMap::Code SaveTextCodeMap::Lookup(uint16_t character) {
  auto found = cache_.find(character);
  if (found != cache_.end()) return found->second;
  Code code;
  if (character < 0x80) {
    code.bytes[0] = static_cast<char>(character);
    code.length = 1;
  } else if (converter_ != kNoConverter) {
    char in[2];
    size_t inLength = 0;
    if (character > 0xFF) in[inLength++] = static_cast<char>(character >> 8);
    in[inLength++] = static_cast<char>(character & 0xFF);
    char* inAt = in;
    char* outAt = code.bytes;
    size_t outLeft = sizeof code.bytes;
    auto converter = static_cast<iconv_t>(converter_);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inAt, &inLength, &outAt, &outLeft) != static_cast<size_t>(-1) && inLength == 0) {
      code.length = static_cast<uint8_t>(sizeof code.bytes - outLeft);
    }
  }
  cache_.emplace(character, code);
  return code;
}

void ConvertSaveText(const char* text, char* destination, SaveTextCodeMap& map, size_t size) {
  if (destination == nullptr || size == 0) return;
  size_t used = 0;
  const auto* at = reinterpret_cast<const uint8_t*>(text != nullptr ? text : "");
  while (*at != 0) {
    uint16_t character = *at++;
    if (IsLeadByte(static_cast<uint8_t>(character)) && *at != 0) character = static_cast<uint16_t>(character << 8 | *at++);
    SaveTextCodeMap::Code code = map.Lookup(character);
    if (code.length == 0) {
      code.bytes[0] = '?';
      code.length = 1;
    }
    if (used + code.length > size - 1) break;
    std::memcpy(destination + used, code.bytes, code.length);
    used += code.length;
  }
  destination[used] = '\0';
}
