// FontDeviceLinks: what the text device takes from the rest of the game: the draw manager, the save block and the sources of names.
#pragma once

#include <functional>

class CCscvTable;
class CDrawMgr;
class Global;
struct SaveData;

struct FontDeviceLinks {
  // Takes the 49 slot drawables; null draws nothing.
  CDrawMgr* drawMgr = nullptr;
  // The five name tags live in it, and its controller type picks the button
  // symbols; null keeps the names in the device.
  SaveData* save = nullptr;
  // The texture coordinate table ("texUV.dat") whose rows from "Num_0" on
  // place the number glyphs; null while there is none.
  std::function<CCscvTable*()> texCoords;
  // The string-list text of a name ("Dori_DefName"); null when it has none.
  std::function<const char*(const char* name)> settingText;
  // The name held by the ghost store (UTF-8); null while there is none.
  std::function<const char*()> ghostOwnerName;
  // The winner's name of a running versus session (UTF-8); null when none.
  std::function<const char*()> versusWinnerName;
};

// The game's links: the game state's draw manager, save block, string list,
// texture coordinate table, the ghost store's owner name and the versus winner's name.
FontDeviceLinks GameFontDeviceLinks(Global& global);
