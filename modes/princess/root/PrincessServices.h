// The princess mode's services: its save record and event flags, the string-list texts of its sub-table, the princess's controllability and the save-slot delete job.
#pragma once

class CPrincessCtrlSet;
class CPrincessPlayer;
struct PrincessRegistry;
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

// How the princess's own state and the control set's are read. The player
// installs the first (its auto walk idle and its four locks clear), the
// control set the second (both event queues done, the auto walk idle, the
// feature not moving). A check not installed answers false.
struct PrincessControlChecks {
  bool (*playerFree)(const CPrincessPlayer& player) = nullptr;
  bool (*controlSetIdle)(const CPrincessCtrlSet& controlSet) = nullptr;
};
void SetPrincessControlChecks(const PrincessControlChecks& checks);
const PrincessControlChecks& GetPrincessControlChecks();
// Whether the player may steer the princess: false while the registry has no
// princess or no control set, else both checks.
bool IsPrincessControllable(const PrincessRegistry& registry);

// The save-slot delete window's job: the prepared save job as kind 2, which
// the save system never carries out, so the job flags stay as they were.
// True only when the save system reports the job started.
bool StartPrincessDeleteJob();
