// The Steam stand-in's value types: ids, call handles, result codes and the callback records the game receives.
#pragma once

#include <compare>
#include <cstdint>

namespace compat::steam {

using AppId_t = uint32_t;
// A pending asynchronous call; 0 means the call did not start.
using SteamAPICall_t = uint64_t;
inline constexpr SteamAPICall_t k_uAPICallInvalid = 0;

enum EResult : int32_t {
  k_EResultNone = 0,
  k_EResultOK = 1,
  k_EResultFail = 2,
  k_EResultNoConnection = 3,
  k_EResultInvalidParam = 8,
  k_EResultFileNotFound = 9,
  k_EResultIOFailure = 15,
  k_EResultLimitExceeded = 25,
};

enum EUniverse : uint32_t { k_EUniverseInvalid = 0, k_EUniversePublic = 1 };

enum EAccountType : uint32_t {
  k_EAccountTypeInvalid = 0,
  k_EAccountTypeIndividual = 1,
  k_EAccountTypeChat = 8,
};

// Where the overlay shows its notices; the stand-in has no overlay.
enum ENotificationPosition : int32_t {
  k_EPositionTopLeft = 0,
  k_EPositionTopRight = 1,
  k_EPositionBottomLeft = 2,
  k_EPositionBottomRight = 3,
};

using SteamAPIWarningMessageHook_t = void (*)(int severity, const char* text);

// A 64-bit Steam id: account id in bits 0-31, instance in 32-51, account type
// in 52-55, universe in 56-63. Compared by its whole value.
class CSteamID {
 public:
  static constexpr uint32_t kDesktopInstance = 1;

  constexpr CSteamID() = default;
  constexpr explicit CSteamID(uint64_t value) : value_(value) {}
  constexpr CSteamID(uint32_t accountId, uint32_t instance, EUniverse universe, EAccountType type)
      : value_(static_cast<uint64_t>(universe) << 56 | static_cast<uint64_t>(type & 0xF) << 52 |
               static_cast<uint64_t>(instance & 0xFFFFF) << 32 | accountId) {}

  // The id of an individual user on the public universe.
  static constexpr CSteamID ForUser(uint32_t accountId) {
    return CSteamID(accountId, kDesktopInstance, k_EUniversePublic, k_EAccountTypeIndividual);
  }

  constexpr uint64_t ConvertToUint64() const { return value_; }
  constexpr uint32_t GetAccountID() const { return static_cast<uint32_t>(value_); }
  constexpr uint32_t GetUnAccountInstance() const { return static_cast<uint32_t>(value_ >> 32) & 0xFFFFF; }
  constexpr EAccountType GetEAccountType() const { return static_cast<EAccountType>((value_ >> 52) & 0xF); }
  constexpr EUniverse GetEUniverse() const { return static_cast<EUniverse>(value_ >> 56); }
  // A user id needs an account number; every id needs a type and a universe.
  constexpr bool IsValid() const {
    if (GetEAccountType() == k_EAccountTypeInvalid || GetEUniverse() == k_EUniverseInvalid) {
      return false;
    }
    return GetEAccountType() != k_EAccountTypeIndividual || GetAccountID() != 0;
  }

  friend constexpr bool operator==(const CSteamID&, const CSteamID&) = default;
  friend constexpr auto operator<=>(const CSteamID&, const CSteamID&) = default;

 private:
  uint64_t value_ = 0;
};
static_assert(sizeof(CSteamID) == 8);

// Callback numbers, by family as Steam groups them.
inline constexpr int k_iSteamUserStatsCallbacks = 1100;
inline constexpr int k_iSteamRemoteStorageCallbacks = 1300;

// Leaderboards and shared files.
using SteamLeaderboard_t = uint64_t;         // a found board; 0 for none
using SteamLeaderboardEntries_t = uint64_t;  // the rows of one download; 0 for none
using UGCHandle_t = uint64_t;                // a shared file
inline constexpr UGCHandle_t k_UGCHandleInvalid = 0xFFFFFFFFFFFFFFFFull;

enum ELeaderboardDataRequest : int32_t {
  k_ELeaderboardDataRequestGlobal = 0,
  k_ELeaderboardDataRequestGlobalAroundUser = 1,
  k_ELeaderboardDataRequestFriends = 2,
};

enum ELeaderboardSortMethod : int32_t {
  k_ELeaderboardSortMethodNone = 0,
  k_ELeaderboardSortMethodAscending = 1,   // the lowest score is the best
  k_ELeaderboardSortMethodDescending = 2,  // the highest score is the best
};

enum ELeaderboardUploadScoreMethod : int32_t {
  k_ELeaderboardUploadScoreMethodNone = 0,
  k_ELeaderboardUploadScoreMethodKeepBest = 1,
  k_ELeaderboardUploadScoreMethodForceUpdate = 2,
};

enum EUGCReadAction : int32_t {
  k_EUGCRead_ContinueReadingUntilFinished = 0,
  k_EUGCRead_ContinueReading = 1,
  k_EUGCRead_Close = 2,
};

// Friend relations GetFriendCount and GetFriendByIndex filter on.
inline constexpr int k_EFriendFlagImmediate = 0x04;

// One row of a downloaded board.
struct LeaderboardEntry_t {
  CSteamID m_steamIDUser;
  int32_t m_nGlobalRank;  // 1 for the best
  int32_t m_nScore;
  int32_t m_cDetails;
  UGCHandle_t m_hUGC;  // k_UGCHandleInvalid when nothing is attached
};

// The answer to FindLeaderboard.
struct LeaderboardFindResult_t {
  static constexpr int k_iCallback = k_iSteamUserStatsCallbacks + 4;
  SteamLeaderboard_t m_hSteamLeaderboard;
  uint8_t m_bLeaderboardFound;
};

// The answer to DownloadLeaderboardEntries.
struct LeaderboardScoresDownloaded_t {
  static constexpr int k_iCallback = k_iSteamUserStatsCallbacks + 5;
  SteamLeaderboard_t m_hSteamLeaderboard;
  SteamLeaderboardEntries_t m_hSteamLeaderboardEntries;
  int32_t m_cEntryCount;
};

// The answer to UploadLeaderboardScore.
struct LeaderboardScoreUploaded_t {
  static constexpr int k_iCallback = k_iSteamUserStatsCallbacks + 6;
  uint8_t m_bSuccess;
  SteamLeaderboard_t m_hSteamLeaderboard;
  int32_t m_nScore;
  uint8_t m_bScoreChanged;
  int32_t m_nGlobalRankNew;
  int32_t m_nGlobalRankPrevious;
};

// The answer to AttachLeaderboardUGC.
struct LeaderboardUGCSet_t {
  static constexpr int k_iCallback = k_iSteamUserStatsCallbacks + 11;
  EResult m_eResult;
  SteamLeaderboard_t m_hSteamLeaderboard;
};

// The answer to FileShare.
struct RemoteStorageFileShareResult_t {
  static constexpr int k_iCallback = k_iSteamRemoteStorageCallbacks + 7;
  EResult m_eResult;
  UGCHandle_t m_hFile;
  char m_rgchFilename[260];
};

// The answer to UGCDownload.
struct RemoteStorageDownloadUGCResult_t {
  static constexpr int k_iCallback = k_iSteamRemoteStorageCallbacks + 17;
  EResult m_eResult;
  UGCHandle_t m_hFile;
  AppId_t m_nAppID;
  int32_t m_nSizeInBytes;
  char m_pchFileName[260];
  uint64_t m_ulSteamIDOwner;
};

// The answer to RequestCurrentStats.
struct UserStatsReceived_t {
  static constexpr int k_iCallback = k_iSteamUserStatsCallbacks + 1;
  uint64_t m_nGameID;
  EResult m_eResult;
  CSteamID m_steamIDUser;
};

// The answer to StoreStats.
struct UserStatsStored_t {
  static constexpr int k_iCallback = k_iSteamUserStatsCallbacks + 2;
  uint64_t m_nGameID;
  EResult m_eResult;
};

}  // namespace compat::steam
