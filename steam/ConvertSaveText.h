// ConvertSaveText: a save title in the game's Shift-JIS turned into the UTF-8 the save description shows, through the save descriptor's code map.
#pragma once

#include <cstdint>
#include <map>

// Shift-JIS code -> UTF-8 bytes packed most significant first.
using SaveTextCodeMap = std::map<uint32_t, uint32_t>;

// The map of every character in the save text table.
SaveTextCodeMap MakeSaveTextCodeMap();

// Converts source into out (capacity bytes, terminated): codes below 128 stay,
// others go through the map ('?' when absent) and are written most significant
// byte first. A lead byte followed by the end stops the text there (success);
// a character that does not fit with the terminator ends the text and gives
// false. False without an output buffer.
bool ConvertSaveText(const char* source, char* out, const SaveTextCodeMap& map, int capacity);
