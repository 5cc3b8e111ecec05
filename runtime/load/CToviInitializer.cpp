// The load queue.
#include "runtime/load/CToviInitializer.h"

#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "compat/Log.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/DataPath.h"
#include "runtime/tables/TexList.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/tables/TextureService.h"

namespace {

// Keeps load entries in a fixed array worked as a stack. The static helpers turn the fixed texture
// rows, a texture list or a sound-effect list into entries and pass them to Entry, which raises
// count_. Process then lowers count_ and hands the entry at that index to DoEntry, which picks the
// loader by type and says whether the entry was free. Packed textures go through the virtual
// LoadPacked, so a derived queue can replace that step alone. SetTileMapLoader must have run
// before tile-map entries are processed.
TileMapLoader g_tileMapLoader = nullptr;

struct FixedTexture {
  const char* name;
  int slot;
};
constexpr FixedTexture kFixedTextureRows[] = {
    {"yushaTex/battlebg/battlebg00.bin", 24}, {"yushaTex/battlebg/battlebg01.bin", 25},
    {"yushaTex/battlebg/battlebg02.bin", 26}, {"yushaTex/battlebg/battlebg03.bin", 27},
    {"yushaTex/battlebg/battlebg04.bin", 28}, {"yushaTex/battlebg/battlebg05.bin", 29},
    {"yushaTex/battlebg/battlebg06.bin", 30}, {"yushaTex/battlebg/battlebg07.bin", 31},
    {"yushaTex/beltbg/dungeonbg.bin", 32},    {"yushaTex/beltbg/dungeonbg2.bin", 33},
    {"yushaTex/beltbg/machibg01.bin", 34},    {"yushaTex/beltbg/machibg02.bin", 35},
    {"yushaTex/beltbg/machibg03.bin", 36},    {"yushaTex/charabtl/battle_head.bin", 48},
    {"yushaTex/charabtl/battle_body.bin", 50}, {"yushaTex/charabtl/battle_right.bin", 52},
    {"yushaTex/charabtl/battle_left.bin", 54}, {"yushaTex/charabtl/battle_foot.bin", 56},
    {"yushaTex/charabtl/battle_ride.bin", 58}, {"yushaTex/townobj/megami.bin", 87},
    {"yushaTex/Event/titleback.bin", 93},
};
// Ties the rows to the public count: adding or removing a row without changing kFixedTextures
// stops the build.
static_assert(std::size(kFixedTextureRows) == CToviInitializer::kFixedTextures);

}  // namespace

void SetTileMapLoader(TileMapLoader loader) { g_tileMapLoader = loader; }

CToviInitializer::CToviInitializer() { CToviInitializer::Clear(); }

CToviInitializer::~CToviInitializer() = default;

void CToviInitializer::Clear() {
  for (LoadEntry& entry : entries_) entry = LoadEntry{};
  count_ = 0;
}

bool CToviInitializer::Entry(const LoadEntry& entry) {
  // The search goes by type, not by count_, so the two agree only on a cleared queue. With three
  // entries queued and one processed, count_ is 2 but place 2 is still taken: a new entry would
  // land in place 3, and Process would take place 2 again.
  for (LoadEntry& place : entries_) {
    if (place.type != LoadEntry::kNone) continue;
    place = entry;
    // An entry filled by hand may lack a terminator, and the loaders read path as a C string.
    place.path[LoadEntry::kPathSize - 1] = '\0';
    ++count_;
    return true;
  }
  return false;
}

bool CToviInitializer::LoadPacked(const LoadEntry& entry, int* skips) {
  // The load is always tried first; a skip only decides whether finding the texture already there
  // costs a step.
  if (Textures().LoadSlot(entry.path, entry.param) != TextureService::kAlreadyLoaded) return false;
  if (skips == nullptr || *skips <= 0) return false;
  --*skips;
  return true;
}

bool CToviInitializer::DoEntry(const LoadEntry& entry, int* skips) {
  switch (entry.type) {
    case LoadEntry::kImageFile:
      // Here skips must not be null, unlike in LoadPacked; Process passes the address of its own
      // copy.
      if (LoadTextureFile(entry.path, entry.param) == TextureService::kAlreadyLoaded && *skips > 0) {
        --*skips;
        return true;
      }
      return false;
    case LoadEntry::kTable: {
      auto* table = static_cast<CCscvTable*>(entry.target);
      if (table == nullptr) return false;
      // An extra of 0 means no record size is known, so the check is left out, as it is after a
      // failed load.
      if (table->Load(entry.path) && entry.extra != 0) {
        table->CheckRecordSize(static_cast<uint32_t>(entry.extra), "", entry.path);
      }
      return false;
    }
    case LoadEntry::kTileMap:
      // Without a loader the entry is logged and still costs its step, so the queue keeps moving.
      if (g_tileMapLoader == nullptr) {
        compat::LogLine("load queue: no tile-map loader for %s", entry.path);
      } else if (entry.target != nullptr && AcceptDataPath(entry.path, "tile map")) {
        g_tileMapLoader(entry.path, entry.target);
      }
      return false;
    case LoadEntry::kSEList:
      LoadModeSEList(entry.path);
      return false;
    case LoadEntry::kPacked:
      return LoadPacked(entry, skips);
    default:
      return false;
  }
}

int CToviInitializer::Process(int n, int skips) {
  // The step rises only for entries that cost one. With n = 2, skips = 1 and five entries queued,
  // the last an image already loaded, that one uses the skip, two more use the steps, and 2 is
  // returned.
  for (int step = 0; step < n;) {
    if (count_ < 1) return count_;
    // Lowered before use, because the last entry sits at count_ - 1.
    --count_;
    if (!DoEntry(entries_[count_], &skips)) ++step;
  }
  return count_;
}

int CToviInitializer::EntryFixedTextures(CToviInitializer& queue) {
  int queued = 0;
  for (const FixedTexture& texture : kFixedTextureRows) {
    const std::string path = JoinDataPath("res/texture", '/', texture.name);
    if (queue.Entry(LoadEntry::Packed(path.c_str(), texture.slot))) ++queued;
  }
  return queued;
}

int CToviInitializer::EntryTexList(const CCscvTable* list, CToviInitializer& queue) {
  int queued = 0;
  for (uint32_t i = 0; i < TexList::Count(list); ++i) {
    std::optional<TexList::Item> item = TexList::ReadItem(list, i);
    if (!item) continue;
    if (item->packed) {
      if (queue.Entry(LoadEntry::Packed(item->path.c_str(), item->slot))) ++queued;
      continue;
    }
    // The test reads the file name in the raw row, and packed rows never reach it.
    if (std::strstr(TexList::Row(list, i)->file, "font_line") != nullptr) continue;
    // The slot is freed now, while the list is being queued, not when the entry is loaded later.
    if (item->refreshed) Textures().ReleaseSlot(item->slot, true);
    if (queue.Entry(LoadEntry::Image(item->path.c_str(), item->slot))) ++queued;
  }
  return queued;
}

int CToviInitializer::EntryPackedTexList(const CCscvTable* list, CToviInitializer& queue) {
  // One walk serves both kinds of list, since each item carries its own packed mark.
  return EntryTexList(list, queue);
}

bool CToviInitializer::EntrySEList(const char* path, CToviInitializer& queue) {
  return queue.Entry(LoadEntry::SEList(path));
}
