// The princess mode's services: its save record and event flags, the string-list texts of its sub-table.
#pragma once

struct PrincessSaveRecord;

// The princess record inside the game's save block (Global made on first use).
PrincessSaveRecord* GetPrincessSave();
// Flags outside 0..255 read false and are never written.
bool TestPrincessFlag(int n);
void SetPrincessFlag(int n, bool on);
// Every flag when all, else the stage-local ones (175 to 255).
void ClearPrincessFlags(bool all);
// The text of row i of the string list's princess sub-table, or null when
// that table is not loaded or has no such row.
const char* GetStringListText(int i);
