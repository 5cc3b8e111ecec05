// CToviInitializer: the load queue: up to 256 load entries, worked through a few per frame, the last queued first.
#pragma once

#include <cstdint>

#include "runtime/data/CCscvTable.h"
#include "runtime/load/LoadEntry.h"

class CToviInitializer {
 public:
  static constexpr int kCapacity = 256;
  static constexpr int kFixedTextures = 21;

  CToviInitializer();
  virtual ~CToviInitializer();
  CToviInitializer(const CToviInitializer&) = delete;
  CToviInitializer& operator=(const CToviInitializer&) = delete;

  // Loads a packed texture at once. When the load did nothing, one skip is
  // spent: true when a skip was left.
  virtual bool LoadPacked(const LoadEntry& entry, int* skips);
  // Every place empty, count 0. Processing leaves entries in their places,
  // so a queue is cleared before it is filled again.
  virtual void Clear();
  // Loads up to n entries, the last queued first; an image already loaded or
  // a packed texture LoadPacked lets pass costs no step while skips remain.
  // Returns the entries still queued.
  virtual int Process(int n, int skips);
  // Copies the entry into the first empty place; false when all 256 are taken.
  virtual bool Entry(const LoadEntry& entry);

  int Count() const { return count_; }
  const LoadEntry& At(int index) const { return entries_[index]; }

  // Queues the 21 shared battle and background packs; returns 21 (fewer
  // only when the queue fills up).
  static int EntryFixedTextures(CToviInitializer& queue);
  // Queue every row of a texture list whose slot word is not negative:
  // packed rows as packed textures, the others as image files except the
  // "font_line" sheet; images in the refreshed folders have their slot freed
  // first. Return the number queued.
  static int EntryPackedTexList(const CCscvTable* list, CToviInitializer& queue);
  static int EntryTexList(const CCscvTable* list, CToviInitializer& queue);
  // Queues the sound manager's next mode list.
  static bool EntrySEList(const char* path, CToviInitializer& queue);

 protected:
  // Does one entry; true when it may cost no step (an image that was loaded
  // already, or a packed texture LoadPacked let pass), with a skip spent.
  bool DoEntry(const LoadEntry& entry, int* skips);

  LoadEntry entries_[kCapacity];
  int count_ = 0;
};

// Where tile-map entries are loaded: the tile map's own loader, registered
// by the world layer (the sheets of the common ground and object chips are
// texture slots 22 and 23). Without one, tile-map entries load nothing.
using TileMapLoader = bool (*)(const char* path, void* map);
void SetTileMapLoader(TileMapLoader loader);
