// The user's cloud files, kept in the account's folder; writes replace a file atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <vector>
#include <string>

#include "compat/steam/RetryQueue.h"
#include "compat/steam/SteamSession.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

// File names are 1 to 255 bytes without '/', '\\', control characters or a
// leading '.', and are matched without regard to ASCII letter case. A write
// keeps the file it replaces as the previous generation. A file that is
// truncated or damaged is moved aside (never deleted) with one log line and
// its previous generation read instead; when no generation reads, the file
// still exists for the rest of the run (so the game takes its load path and
// tells the player) but reads as 0 bytes, until it is written or deleted.
class ISteamRemoteStorage {
 public:
  // The largest file, as on Steam.
  static constexpr int32_t kMaxFileSize = 100 * 1024 * 1024;

  // Removes what an interrupted write of a process no longer running left behind.
  explicit ISteamRemoteStorage(SteamSession& session);

  // False (with a log line) for a bad name or size, a full quota or a failed write.
  bool FileWrite(const char* name, const void* data, int32_t size);
  // The bytes read, at most `size`; 0 when the file is absent.
  int32_t FileRead(const char* name, void* data, int32_t size);
  bool FileExists(const char* name);
  bool FileDelete(const char* name);
  // The file's size, 0 when absent.
  int32_t GetFileSize(const char* name);
  // Both counts are 0 when the call fails.
  bool GetQuota(int32_t* totalBytes, int32_t* availableBytes);

  // Shared files: a share takes a snapshot of the user's file, kept under the
  // storage root (SharedFile) with a handle stable per (owner, file name);
  // sharing again replaces the snapshot. Answers RemoteStorageFileShareResult_t:
  // k_EResultFileNotFound when the user has no such file. While logged off a
  // share or a download answers k_EResultNoConnection with the I/O-failure flag.
  // While another process holds the shared files' lock the share is made on a
  // later frame and answered then.
  SteamAPICall_t FileShare(const char* name);
  // Fetches a snapshot, shared by any local account, for UGCRead. Answers
  // RemoteStorageDownloadUGCResult_t with the size and owner, or
  // k_EResultFileNotFound for a handle nobody shared (or a damaged snapshot,
  // reported once).
  SteamAPICall_t UGCDownload(UGCHandle_t file, uint32_t priority);
  // Copies up to size bytes of a downloaded snapshot from offset; the bytes
  // read, 0 when none (not downloaded, offset at or past the end). The
  // download stays readable until k_EUGCRead_Close or shutdown.
  int32_t UGCRead(UGCHandle_t file, void* data, int32_t size, uint32_t offset, EUGCReadAction action);

  // Each frame: the shares that waited for their lock.
  void RetryWaiting() { sharing_.Pump(); }
  // Shutdown: the last tries of waiting shares.
  void FinishWaiting();

 private:
  bool PathOf(const char* name, const char* call, std::filesystem::path& out, std::string& key);
  // The file's payload (or its previous generation's); false when none reads.
  bool ReadPayload(const std::filesystem::path& path, const std::string& key, std::vector<unsigned char>& payload);
  int64_t BytesUsed() const;

  SteamSession& session_;
  std::filesystem::path folder_;
  std::set<std::string> reportedBad_;  // each damaged file is reported once
  std::set<std::string> unreadable_;   // there, but no generation reads
  std::set<UGCHandle_t> reportedBadShares_;
  std::map<UGCHandle_t, std::vector<unsigned char>> downloaded_;
  RetryQueue sharing_;
};

}  // namespace compat::steam
