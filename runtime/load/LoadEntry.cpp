// Building load entries.
#include "runtime/load/LoadEntry.h"

#include <cstring>

// Builds load entries: each factory passes its values to Make, which fills a default entry and
// stores the path through SetPath.
void LoadEntry::SetPath(const char* text) {
  // Null counts as an empty path. A text of 300 characters is cut to 255, so the memset below
  // always has at least one byte left for the terminator.
  const size_t length = text != nullptr ? strnlen(text, kPathSize - 1) : 0;
  if (length > 0) std::memcpy(path, text, length);
  std::memset(path + length, 0, kPathSize - length);
}

namespace {

LoadEntry Make(int32_t type, const char* path, int32_t param, int32_t extra, void* target) {
  LoadEntry entry;
  entry.type = type;
  entry.SetPath(path);
  entry.param = param;
  entry.extra = extra;
  entry.target = target;
  return entry;
}

}  // namespace

LoadEntry LoadEntry::Image(const char* path, int slot) { return Make(kImageFile, path, slot, 0, nullptr); }

LoadEntry LoadEntry::Table(const char* name, CCscvTable* table, uint32_t recordSize) {
  // The size travels in the signed extra field, and CToviInitializer::DoEntry casts it back to
  // unsigned.
  return Make(kTable, name, 0, static_cast<int32_t>(recordSize), table);
}

LoadEntry LoadEntry::TileMap(const char* path, void* map) { return Make(kTileMap, path, 0, 0, map); }

LoadEntry LoadEntry::SEList(const char* path) { return Make(kSEList, path, 0, 0, nullptr); }

LoadEntry LoadEntry::Packed(const char* path, int slot) { return Make(kPacked, path, slot, 0, nullptr); }
