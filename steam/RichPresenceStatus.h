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
// Puts "%02d" of `number` in place of the mark in `text` (a 256-byte buffer),
// as text: the text is never used as a format, so any other '%' stays as it
// is. A number longer than the mark leaves the mark in place. The text.
char* PutPresenceNumber(char* text, int number);
// The quest row with the quest number in place of its mark.
char* GetPresenceQuestText(int quest, char* buffer);
// Without the friends or user service nothing happens. Otherwise the user's
// status as it is now goes into `buffer` (cut to 255 bytes), so the caller can
// restore it later, and then a given text becomes the new status. A `text`
// that is `buffer` itself therefore sets the current status again.
void SetRichPresenceStatus(const char* text, char* buffer);
// Sets the status again to what it is now, which also goes into buffer.
void RefreshRichPresence(char* buffer);
// Sets row `row` (0..14; `number` fills the quest row); the status it replaces
// goes to `buffer`. Nothing for other rows.
void SetPresenceByRow(int row, int number, char* buffer);

// The setters; the status each replaces goes to the caller's buffer.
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
