// Rich presence: the status texts converted to UTF-8 and set under "status".
#include "steam/RichPresenceStatus.h"

#include <cstdio>

#include "compat/steam/SteamApi.h"
#include "compat/win32/ShiftJis.h"
#include "platform/config/CWin32Config.h"
#include "runtime/util/StringUtil.h"
#include "steam/PresenceTextTable.h"

namespace steam = compat::steam;

char* GetPresenceText(int row, char* buffer) {
  if (buffer == nullptr || row < 0 || row >= kPresenceRows) return buffer;
  int language = ConfigLanguage();
  if (language < 0 || language >= kPresenceLanguages) language = 0;
  // The service takes UTF-8 in every language.
  const std::string text = compat::win32::Utf16ToUtf8(PresenceTextTable[row][language]);
  CopyUtf8(buffer, kPresenceBufferSize, text.c_str());
  return buffer;
}

char* PutPresenceNumber(char* text, int number) {
  if (text == nullptr) return text;
  // A stray '%' in a translation stays a character.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  ReplaceString(text, kPresenceNumberMark, digits);
  return text;
}

char* GetPresenceQuestText(int quest, char* buffer) {
  if (buffer == nullptr) return buffer;
  return PutPresenceNumber(GetPresenceText(kPresenceQuest, buffer), quest);
}

void SetRichPresenceStatus(const char* text, char* buffer) {
  steam::ISteamFriends* friends = steam::SteamFriends();
  steam::ISteamUser* user = steam::SteamUser();
  if (friends == nullptr || user == nullptr || buffer == nullptr) return;
  // The status being replaced goes to the buffer first, so the caller can put
  // it back later. A text that is the buffer itself is thereby the current
  // value, which is how RefreshRichPresence sets the status again.
  CopyUtf8(buffer, kPresenceBufferSize, friends->GetFriendRichPresence(user->GetSteamID(), kPresenceKey));
  if (text != nullptr) friends->SetRichPresence(kPresenceKey, text);
}

void RefreshRichPresence(char* buffer) { SetRichPresenceStatus(buffer, buffer); }

void SetPresenceByRow(int row, int number, char* buffer) {
  if (row < 0 || row >= kPresenceRows) return;
  char text[kPresenceBufferSize];
  if (row == kPresenceQuest) {
    GetPresenceQuestText(number, text);
  } else {
    GetPresenceText(row, text);
  }
  SetRichPresenceStatus(text, buffer);
}

void SetPresenceModeSelect(char* buffer) { SetPresenceByRow(kPresenceModeSelect, 0, buffer); }
void SetPresenceQuest(char* buffer, int quest) { SetPresenceByRow(kPresenceQuest, quest, buffer); }
void SetPresenceWalking(char* buffer) { SetPresenceByRow(kPresenceWalking, 0, buffer); }
void SetPresenceDoriKolvo(char* buffer) { SetPresenceByRow(kPresenceDoriKolvo, 0, buffer); }
void SetPresenceDoriTarn(char* buffer) { SetPresenceByRow(kPresenceDoriTarn, 0, buffer); }
void SetPresenceBecameDori(char* buffer) { SetPresenceByRow(kPresenceBecameDori, 0, buffer); }
void SetPresenceFailedDori(char* buffer) { SetPresenceByRow(kPresenceFailedDori, 0, buffer); }
void SetPresenceRankings(char* buffer) { SetPresenceByRow(kPresenceRankings, 0, buffer); }
void SetPresenceEvilLord(char* buffer) { SetPresenceByRow(kPresenceEvilLord, 0, buffer); }
void SetPresencePrincess(char* buffer) { SetPresenceByRow(kPresencePrincess, 0, buffer); }
void SetPresenceKnight(char* buffer) { SetPresenceByRow(kPresenceKnight, 0, buffer); }
