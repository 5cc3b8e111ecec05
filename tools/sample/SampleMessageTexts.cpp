// Sample wording of the message pages' texts.
#include "tools/sample/SampleMessageTexts.h"

namespace hgtools {
namespace {

// One row pairs a page's text index with its wording. The index is stored in the row because the
// numbering has gaps: 9 is followed by 77, and 309 by 311, so a row's position in the table says
// nothing about its index.
struct PageText {
  // Must be unique in the table, since the lookup stops at the first match and a second row with
  // the same index would never be returned.
  int index;
  // Points at a string literal, so it stays valid for the whole run and nothing frees it. It must
  // not be null, because the lookup builds a std::string from it. A line break is written as \n
  // inside the text, as in row 317.
  const char* text;
};

// Short and plain; a page that waits on work without keys says so.
constexpr PageText kPageTexts[] = {
    {9, "Skip"},
    {77, "You cannot carry any more items."},
    {79, "Sell this item?"},
    {86, "Buy this item?"},
    {88, "Leave the town?"},
    {89, "Leave the session?"},
    {90, "Not enough gold."},
    {91, "Your time was restored."},
    {92, "A new stage has opened."},
    {93, "A new mode has opened."},
    {100, "Retry this stage?"},
    {101, "Return to the stage select?"},
    {102, "Searching for players..."},
    {109, "The connection was lost."},
    {110, "The host has left the session."},
    {121, "The session has ended."},
    {122, "No saved game was found."},
    {161, "Give up the quest?"},
    {209, "Preparing..."},
    {258, "Start the battle?"},
    // The cloud save dialogs' pages, in page order: 0 busy, 1 an error
    // outside an operation, 2 no cloud space, 3 before overwriting, 4 saving,
    // 5 saved, 6 save failed, 7 before loading, 8 loading, 9 loaded, 10 load
    // failed, 11 no cloud save.
    {297, "Checking the saved game. Please wait."},
    {298, "The saved game could not be used."},
    {299, "The cloud storage has no room for a new saved game. Go on without saving?"},
    {300, "Overwrite the saved game?"},
    {301, "Saving. Please do not quit the game."},
    {302, "The game was saved."},
    {303, "The game could not be saved."},
    {304, "Load the saved game?"},
    {305, "Progress that was not saved will be lost."},
    {306, "Loading. Please wait."},
    {307, "The saved game was loaded."},
    {308, "The saved game could not be loaded."},
    {309, "No saved game was found in the cloud."},
    {311, "Return to the title screen?"},
    {312, "Quit the game?"},
    {313, "The online services are not available."},
    {314, "Reset the key settings?"},
    {315, "The key settings were reset."},
    {317, "Switch the graphic look?\nThe game will load its pictures again."},
    {318, "Please wait."},
    {319, "Start a new game?"},
    {320, "Save the settings?"},
    {321, "The settings were saved."},
    {322, "This stage is not open yet."},
    {323, "This mode is not open yet."},
    {324, "Waiting for the other players."},
    {325, "Waiting for an answer."},
    {326, "Receiving the record."},
    {335, "The rankings could not be read."},
    {347, "The ghost run could not be saved."},
    {348, "The ghost run could not be read."},
    {349, "This stage has no ghost run."},
    {350, "The ghost run was saved."},
    {353, "An achievement was unlocked."},
    {354, "The stats were stored."},
    {355, "Replace the ghost run?"},
    {358, "The record could not be sent."},
    {359, "Race against the ghost run?"},
    {360, "Share the ghost run?"},
    {363, "Try again?"},
    {364, "Are you sure?"},
    {366, "The ghost run was shared."},
    {374, "The stats could not be read."},
    {378, "Hard mode has opened."},
    {379, "The controller was disconnected."},
    {383, "The session is full."},
    {384, "The music player has opened."},
    {385, "A new picture was added to the gallery."},
    {388, "The session could not be created."},
    {390, "The record could not be sent. Try again?"},
    {391, "The cloud storage is full."},
    {392, "Use this item?"},
    {393, "The cloud storage is turned off."},
    {394, "The saved game could not be written to the cloud."},
    {395, "The saved game could not be read from the cloud."},
    {396, "Another saved game was found in the cloud."},
    {397, "The saved game is from a newer version."},
    {398, "The saved game was repaired."},
    {399, "The gallery is complete."},
};

}  // namespace

// Finds the wording by comparing the index with each row in turn, so any int may be passed,
// negative ones included. For example, 90 gives "Not enough gold.", while 310 lies in a gap and
// gives no value.
std::optional<std::string> MessagePageText(int index) {
  // A linear scan does not depend on the rows being sorted, so a new row works wherever it is put;
  // the ascending order only helps the reader.
  for (const PageText& page : kPageTexts) {
    // The caller gets a string of its own and can change it without touching the table.
    if (page.index == index) return std::string(page.text);
  }
  // An unlisted index gives nullopt rather than an empty string, so callers can tell a missing
  // text from a blank one and must check before reading the value.
  return std::nullopt;
}

}  // namespace hgtools
