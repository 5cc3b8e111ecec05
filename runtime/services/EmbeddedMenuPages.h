// The options menu and the leaderboard browser that the hero mode's menus run inside themselves: made by the front end and the Steam services the game wiring installs.
#pragma once

#include <memory>

class CSeqMimicry;

enum class EmbeddedMenuPage {
  kOptions,              // the options menu, opened from a menu
  kLeaderboards,         // the leaderboard browser, embedded: it leaves the layers alone
  kLeaderboardsOnLayer,  // the leaderboard browser, not embedded
};

// Makes the page, not yet initialised: the host calls its Init, then Update
// (and PostUpdate where it wants) once per frame until IsFinished, then Exit,
// and deletes it. Null when it cannot be made.
using EmbeddedMenuPageFactory = std::unique_ptr<CSeqMimicry> (*)(EmbeddedMenuPage page);
// Null uninstalls.
void SetEmbeddedMenuPageFactory(EmbeddedMenuPageFactory factory);
// Null without an installed factory (the menu then stays as it is).
std::unique_ptr<CSeqMimicry> MakeEmbeddedMenuPage(EmbeddedMenuPage page);
