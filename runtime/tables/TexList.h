// TexList: the nine texture lists (TEX_LIST tables) and the loading and release of the textures they name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"

struct TexList {
  static constexpr int kLists = 9;
  static constexpr uint32_t kRecordSize = sizeof(TEX_LIST);
  static constexpr int kLastSlot = 101;
  // By list index; index 5 holds no list.
  static constexpr const char* kFiles[kLists] = {
      "CommonTexList.dat", "DoriTexList.dat",  "SatanTexList.dat",   "PrincessTexList.dat", "KnightTexList.dat",
      nullptr,             "TitleTexList.dat", "GalleryTexList.dat", "DoriTempTexList.dat",
  };

  // One row as its loaders read it.
  struct Item {
    int slot = -1;
    bool packed = false;
    bool refreshed = false;  // its folder is reloaded each time: the slot is freed first
    std::string path;        // folder + "/" + file
  };

  // Loads list index n into table (nothing for index 5 or outside 0-8);
  // records of another size are refused with a log line.
  static bool LoadTable(CCscvTable* table, int n);

  // Row i of a texture list, its texts ended inside their fields; null
  // outside it or for a table of other rows.
  static const TEX_LIST* Row(const CCscvTable* list, uint32_t i);
  static uint32_t Count(const CCscvTable* list);
  // Row i as its loaders read it; nullopt for a row whose slot word is
  // negative (skipped quietly), whose slot is past 101 or whose path leaves
  // the game folder (both with a log line).
  static std::optional<Item> ReadItem(const CCscvTable* list, uint32_t i);
  // Whether a folder is one whose textures are always read again.
  static bool IsRefreshedFolder(const char* folder);
  // Whether a file name, without its extension, is the one text font sheet
  // kept as a packed texture.
  static bool IsFontLine(const char* file);

  // Loads every row of the list in order: packed rows into their slot's
  // pack, image files through the pad substitution (controllerType). A
  // "font_line" image of any extension is read as the packed "font_line.bin"
  // beside it. Rows in refreshed folders free their slot first.
  static bool Load(const CCscvTable* list, int controllerType);
  // Frees the image of every row's slot and forgets its names.
  static void Release(const CCscvTable* list);
};
