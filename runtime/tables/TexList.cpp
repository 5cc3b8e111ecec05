// Texture lists: rows, loads and releases.
#include "runtime/tables/TexList.h"

#include <cstring>

#include "compat/Log.h"
#include "runtime/tables/DataPath.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/tables/TextureService.h"

namespace {

// Turns texture-list rows into loads and releases of texture slots. Load takes the rows in order:
// ReadItem decodes the slot word and checks slot and path, then packed rows go to the texture
// service and image files through the game-pad substitution. Release walks the same rows but needs
// only their slot numbers.
constexpr const char* kRefreshedFolders[] = {"commonTex/util", "commonTex/effect"};
constexpr std::string_view kFontLine = "font_line";

}  // namespace

bool TexList::LoadTable(CCscvTable* table, int n) {
  if (table == nullptr || n < 0 || n >= kLists || kFiles[n] == nullptr) return false;
  return table->LoadChecked(kFiles[n], kRecordSize, "TEX_LIST");
}

uint32_t TexList::Count(const CCscvTable* list) {
  return list != nullptr && list->GetRecordSize() == kRecordSize ? list->GetNum() : 0;
}

const TEX_LIST* TexList::Row(const CCscvTable* list, uint32_t i) {
  if (i >= Count(list)) return nullptr;
  // The table's copy is the game's own: its texts are ended in place.
  auto* row = reinterpret_cast<TEX_LIST*>(const_cast<CCscvTable*>(list)->GetData(i));
  TerminateField(row->folder);
  TerminateField(row->file);
  return row;
}

bool TexList::IsRefreshedFolder(const char* folder) {
  for (const char* refreshed : kRefreshedFolders) {
    // Matched anywhere in the folder text, so deeper folders count too.
    if (std::strstr(folder, refreshed) != nullptr) return true;
  }
  return false;
}

bool TexList::IsFontLine(const char* file) {
  const std::string_view name(file);
  // Without a dot the whole name is compared: "font_line" and "font_line.bmp" match,
  // "font_line2.bmp" does not.
  return name.substr(0, name.rfind('.')) == kFontLine;
}

std::optional<TexList::Item> TexList::ReadItem(const CCscvTable* list, uint32_t i) {
  const TEX_LIST* row = Row(list, i);
  if (row == nullptr || row->slotAndFlags < 0) return std::nullopt;
  Item item;
  // The word 0x10005 means slot 5, packed; 0x5 means slot 5 from an image file.
  item.slot = static_cast<int>(static_cast<uint32_t>(row->slotAndFlags) & TEX_LIST::kSlotMask);
  item.packed = (static_cast<uint32_t>(row->slotAndFlags) & TEX_LIST::kPackedBit) != 0;
  item.refreshed = IsRefreshedFolder(row->folder);
  if (item.slot > kLastSlot) {
    compat::LogLine("texture list \"%s\" row %u: slot %d is not a texture slot; skipped", list->GetName(), i,
                    item.slot);
    return std::nullopt;
  }
  item.path = JoinDataPath(row->folder, '/', row->file);
  if (!AcceptDataPath(item.path, "texture list")) return std::nullopt;
  return item;
}

bool TexList::Load(const CCscvTable* list, int controllerType) {
  for (uint32_t i = 0; i < Count(list); ++i) {
    std::optional<Item> item = ReadItem(list, i);
    if (!item) continue;
    const TEX_LIST* row = Row(list, i);
    if (IsFontLine(row->file)) {
      // Path and flag change together, since the ".bin" file needs the pack loader.
      item->path = JoinDataPath(row->folder, '/', std::string(kFontLine) + ".bin");
      item->packed = true;
    }
    // Freed first because CreateTex reads nothing when the slot already holds the file.
    if (item->refreshed) Textures().ReleaseSlot(item->slot, true);
    if (item->packed) {
      Textures().LoadSlot(item->path.c_str(), item->slot);
    } else {
      LoadTextureFileFor(item->path.c_str(), item->slot, controllerType);
    }
  }
  // A failed row neither stops the list nor changes this result.
  return true;
}

void TexList::Release(const CCscvTable* list) {
  for (uint32_t i = 0; i < Count(list); ++i) {
    const TEX_LIST* row = Row(list, i);
    if (row->slotAndFlags < 0) continue;
    const int slot = static_cast<int>(static_cast<uint32_t>(row->slotAndFlags) & TEX_LIST::kSlotMask);
    // The path is not looked at, so a row that ReadItem refuses for its path still has its slot
    // freed.
    if (slot <= kLastSlot) Textures().ReleaseSlot(slot, true);
  }
}
