// The pop-up system menu's shared helpers: the way back to the title, the save-scene check, the darkened backdrop and the save menus' selection value.
#pragma once

class CGeneralWindow;

// Scene ids the pop-up menu leads to.
inline constexpr int kSceneSaveMenu = 96;
inline constexpr int kSceneAutosave = 98;

// Empties layers 2 to 4 and asks layer 1 for the title with parameter 7.
void RequestReturnToTitle();
// Layer 3 shows the save menu or the autosave.
bool IsSaveMenuOpen();
// The save dialog, which writes the save block to the cloud save: the message
// layer 4 emptied and layer 3 asked for the dialog with parameter 0, so that
// it leaves layer 3 empty when it is done.
void RequestSaveMenu();
// The save menu or the autosave is open on layer 3 or asked for there.
bool SaveMenuOpenOrAsked();
// Darkens the screen behind a window, following how far it is open.
void DrawMenuBackdrop(const CGeneralWindow& window);

// The save menus' process-wide selection value: -1 (none) at start; the save
// menus set it and put it back to -1.
int SaveMenuSelection();
void SetSaveMenuSelection(int value);
