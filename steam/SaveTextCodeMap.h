// SaveTextCodeMap: converts the game's Shift-JIS characters into the UTF-8 the cloud shows with a save, one character at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class SaveTextCodeMap {
 public:
  struct Code {
    char bytes[4] = {};
    uint8_t length = 0;  // 0: no such character
  };

  SaveTextCodeMap();
  ~SaveTextCodeMap();
  SaveTextCodeMap(const SaveTextCodeMap&) = delete;
  SaveTextCodeMap& operator=(const SaveTextCodeMap&) = delete;

  // The form of one Shift-JIS character (one byte below 0x100, else lead << 8 | trail).
  Code Lookup(uint16_t character);
  // Frees the cached conversions.
  void Clear() { cache_.clear(); }

 private:
  void* converter_;  // an iconv descriptor, or (void*)-1 when the system lacks the conversion
  std::unordered_map<uint16_t, Code> cache_;
};

// Converts text character by character through the map into a destination of
// size bytes, always terminated; a character the map does not know becomes
// '?', and a character that would not fit whole ends the text.
void ConvertSaveText(const char* text, char* destination, SaveTextCodeMap& map, size_t size);
