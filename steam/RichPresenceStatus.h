// The player's rich-presence "status": its texts in the current language as UTF-8, setting and re-setting it, and the setters the scenes call.
#pragma once

#include <cstddef>

// The buffers these take hold kPresenceBufferSize bytes.
constexpr size_t kPresenceBufferSize = 256;
// The one key the game sets.
constexpr const char* kPresenceKey = "status";
// Where the quest row takes its number.
constexpr const char* kPresenceNumberMark = "%02d";

// Row `row` (0..14) in the settings' language (English without settings), as
// UTF-8 cut to 255 bytes at a character boundary; the buffer. From row 15 on
// the buffer is returned untouched.
char* GetPresenceText(int row, char* buffer);
// The quest row with `quest` ("%02d" of it) in place of its mark. The text is
// never used as a format.
char* GetPresenceQuestText(int quest, char* buffer);
// Without the friends or user service nothing happens. Otherwise the user's
// current status goes into `buffer` (cut to 255 bytes), and a given text
// becomes the new status. `text` may be `buffer` itself.
void SetRichPresenceStatus(const char* text, char* buffer);
// Sets the status again to what it is now (into buffer as well).
void RefreshRichPresence(char* buffer);
// Row `row` converted into `buffer` and set; `number` fills the quest row.
void SetPresenceByRow(int row, int number, char* buffer);

// The setters, each through the caller's buffer.
void SetPresenceModeSelect(char* buffer);
void SetPresenceQuest(char* buffer, int quest);
void SetPresenceWalking(char* buffer);
void SetPresenceDoriKolvo(char* buffer);
void SetPresenceDoriTarn(char* buffer);
void SetPresenceBecameDori(char* buffer);
void SetPresenceFailedDori(char* buffer);
void SetPresenceRankings(char* buffer);
void SetPresenceEvilLord(char* buffer);
void SetPresencePrincess(char* buffer);
void SetPresenceKnight(char* buffer);
