// Setting the player's rich-presence status from the front end and the modes, answered by the Steam services the game wiring installs.
#pragma once

// The status rows the scenes pick.
enum PresenceRow : int {
  kPresenceFighting = 0,
  kPresenceModeSelect = 1,
  kPresenceQuest = 2,  // shows a quest number
  kPresenceWalking = 3,
  kPresenceDoriKolvo = 4,
  kPresenceDoriTarn = 5,
  kPresenceVersusPrepare = 6,
  kPresenceBecameDori = 7,
  kPresenceFailedDori = 8,
  kPresenceRankings = 9,
  kPresenceIdle = 10,
  kPresenceHeroMode = 11,
  kPresenceEvilLord = 12,
  kPresencePrincess = 13,
  kPresenceKnight = 14,
  kPresenceRows = 15,
};

// Shows status row `row`; `number` fills the quest row's number.
using PresenceRowSetter = void (*)(int row, int number);
// Null uninstalls.
void SetPresenceRowSetter(PresenceRowSetter setter);
// Nothing without an installed setter.
void SetPresenceRow(int row, int number = 0);
