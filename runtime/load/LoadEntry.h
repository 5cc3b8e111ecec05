// LoadEntry: one place of the load queue: what to load (image, table, tile map, sound-effect list or packed texture), from where, into what.
#pragma once

#include <cstdint>

class CCscvTable;

struct LoadEntry {
  static constexpr int kPathSize = 256;

  enum Type : int32_t {
    kNone = 0,
    kImageFile = 1,  // param: texture slot
    kTable = 2,      // target: the table; extra: its record size
    kTileMap = 3,    // target: the map
    kSEList = 4,     // the sound manager's mode list
    kPacked = 5,     // param: texture slot
  };

  int32_t type = kNone;
  char path[kPathSize] = {};
  int32_t param = 0;
  int32_t extra = 0;
  // The object a table or tile-map entry fills (a 32-bit param cannot hold it).
  void* target = nullptr;

  // Entries of each type; paths are cut to 255 characters.
  static LoadEntry Image(const char* path, int slot);
  static LoadEntry Table(const char* name, CCscvTable* table, uint32_t recordSize);
  static LoadEntry TileMap(const char* path, void* map);
  static LoadEntry SEList(const char* path);
  static LoadEntry Packed(const char* path, int slot);

  void SetPath(const char* text);
};
