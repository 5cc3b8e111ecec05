// SaveTextCodeMap: the forms, in the UTF-8 the cloud shows with a save, of the game's Shift-JIS characters, kept as they are looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class SaveTextCodeMap {
 public:
  // The UTF-8 form of one Shift-JIS character (one byte below 0x100, else
  // lead << 8 | trail); "?" for a code that is no character.
  const std::string& Lookup(uint16_t character);
  // Frees the kept forms.
  void Clear() { forms_.clear(); }

 private:
  std::unordered_map<uint16_t, std::string> forms_;
};

// Converts text character by character through the map into a destination of
// size bytes, always terminated; a character the map does not know becomes
// '?', and a character that would not fit whole ends the text.
void ConvertSaveText(const char* text, char* destination, SaveTextCodeMap& map, size_t size);
