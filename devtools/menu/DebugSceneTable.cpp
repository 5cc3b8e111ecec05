// The debug menu's scene table.
#include "devtools/menu/DebugSceneTable.h"

#include <cstring>

// The menu's cursor is an index into these rows, and its shortcuts find them by name, so a renamed
// mode row breaks its shortcut. Scene 10 stands four times, told apart by the request number.
const DebugSceneEntry kDebugScenes[kDebugSceneCount] = {
    {10, 0, "E_SEQ_TITLE_CONTROL", 1},
    {10, 6, "E_SEQ_TITLE", 1},
    {10, 7, "E_SEQ_STARTMENU", 1},
    {10, 8, "E_SEQ_CHARAMENU", 1},
    {12, 0, "E_SEQ_GALLERY_CONTROL", 0},
    {15, 0, "E_SEQ_HEROZEMRA", 1},
    {16, 0, "E_SEQ_SATANZEMRA", 1},
    {17, 0, "E_SEQ_PRINCESSZEMRA", 1},
    {18, 0, "E_SEQ_KNIGHTZEMRA", 1},
    {19, 0, "E_SEQ_CHARADRAW_DEBUG", 0},
    {20, 0, "E_SEQ_MENU_DEBUG", 1},
    {21, 0, "E_SEQ_TAMVEL_SANDBOX_DEBUG", 1},
    {22, 0, "E_SEQ_TEST_SANDBOX_DEBUG", 1},
    {23, 0, "E_SEQ_WIN32_ONLINE_TEST", 1},
    {86, 0, "E_SEQ_DEBUG_SIMPLE_MENU", 1},
    {106, 0, "E_SEQ_STEAM_FUNCTION", 1},
};

int FindDebugSeqIndex(const char* name) {
  if (name == nullptr) return 0;
  for (int row = 0; row < kDebugSceneCount; ++row) {
    if (std::strcmp(kDebugScenes[row].name, name) == 0) return row;
  }
  // Row 0 is a real row too, so the answer can't show a miss.
  return 0;
}
