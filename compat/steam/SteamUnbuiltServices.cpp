// Leaderboards, friends and shared files until the stand-in keeps them: every call fails as Steam's would without them.
#include "compat/steam/ISteamRemoteStorage.h"
#include "compat/steam/ISteamUser.h"
#include "compat/steam/ISteamUserStats.h"

namespace compat::steam {

SteamAPICall_t ISteamUserStats::FindLeaderboard(const char*) { return k_uAPICallInvalid; }
const char* ISteamUserStats::GetLeaderboardName(SteamLeaderboard_t) { return ""; }
int ISteamUserStats::GetLeaderboardEntryCount(SteamLeaderboard_t) { return 0; }
ELeaderboardSortMethod ISteamUserStats::GetLeaderboardSortMethod(SteamLeaderboard_t) {
  return k_ELeaderboardSortMethodNone;
}
SteamAPICall_t ISteamUserStats::DownloadLeaderboardEntries(SteamLeaderboard_t, ELeaderboardDataRequest, int, int) {
  return k_uAPICallInvalid;
}
bool ISteamUserStats::GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t, int, LeaderboardEntry_t*, int32_t*,
                                                    int) {
  return false;
}
SteamAPICall_t ISteamUserStats::UploadLeaderboardScore(SteamLeaderboard_t, ELeaderboardUploadScoreMethod, int32_t,
                                                       const int32_t*, int) {
  return k_uAPICallInvalid;
}
SteamAPICall_t ISteamUserStats::AttachLeaderboardUGC(SteamLeaderboard_t, UGCHandle_t) { return k_uAPICallInvalid; }

SteamAPICall_t ISteamRemoteStorage::FileShare(const char*) { return k_uAPICallInvalid; }
SteamAPICall_t ISteamRemoteStorage::UGCDownload(UGCHandle_t, uint32_t) { return k_uAPICallInvalid; }
int32_t ISteamRemoteStorage::UGCRead(UGCHandle_t, void*, int32_t, uint32_t, EUGCReadAction) { return 0; }

int ISteamFriends::GetFriendCount(int) const { return 0; }
CSteamID ISteamFriends::GetFriendByIndex(int, int) const { return CSteamID(); }
void ISteamFriends::ActivateGameOverlayToUser(const char*, CSteamID) {}

}  // namespace compat::steam
