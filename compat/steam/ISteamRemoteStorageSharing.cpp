// Shared files of the stand-in: snapshots of cloud files under the storage root, downloaded and read by any local account.
#include <algorithm>
#include <cstring>

#include "compat/Log.h"
#include "compat/steam/FileLock.h"
#include "compat/steam/ISteamRemoteStorage.h"
#include "compat/steam/SharedFile.h"
#include "compat/steam/SteamDispatcher.h"

namespace compat::steam {
namespace {

// Handles of other (owner, name) pairs that a checksum collision may take first.
constexpr uint32_t kHandleProbes = 16;


// The snapshot kept for a handle (or its previous generation); false when
// none reads, `problem` then saying why (empty when nothing is there). Only
// with the shared files' lock held (`locked`) is a damaged one moved aside.
bool ReadShared(const std::filesystem::path& root, UGCHandle_t handle, SharedFile& out, std::string& problem,
                bool locked = false) {
  std::vector<unsigned char> payload;
  const auto check = [&](std::span<const unsigned char> bytes, std::string& why) {
    if (!SharedFile::Decode(bytes, out, why)) {
      return false;
    }
    if (out.handle != handle) {
      why = "is kept under another handle";
      return false;
    }
    return true;
  };
  const auto loaded = SealedFile::Load(SharedFile::PathIn(root, handle), SharedFile::kMagic, SharedFile::kVersion,
                                       payload, check, locked);
  problem = loaded.note;
  return loaded.Readable();
}

template <size_t N>
void CopyName(std::string_view name, char (&field)[N]) {
  const size_t count = std::min(name.size(), N - 1);
  std::memcpy(field, name.data(), count);
  field[count] = '\0';
}

}  // namespace

SteamAPICall_t ISteamRemoteStorage::FileShare(const char* name) {
  auto& dispatcher = SteamDispatcher::Instance();
  const SteamAPICall_t call = dispatcher.BeginCall("FileShare");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  RemoteStorageFileShareResult_t answer{};
  answer.m_hFile = k_UGCHandleInvalid;
  CopyName(name == nullptr ? "" : name, answer.m_rgchFilename);
  std::filesystem::path path;
  std::string key;
  std::vector<unsigned char> content;
  if (!session_.loggedOn) {
    answer.m_eResult = k_EResultNoConnection;
  } else if (FailingIo("FileShare")) {
    answer.m_eResult = k_EResultIOFailure;
  } else if (!PathOf(name, "FileShare", path, key) || session_.storageRoot.empty()) {
    answer.m_eResult = k_EResultInvalidParam;
  } else if (!ReadPayload(path, key, content)) {
    answer.m_eResult = k_EResultFileNotFound;
  } else {
    const uint32_t owner = session_.user.GetAccountID();
    const bool torn = FindFault("FileShare").kind == FaultKind::Torn;
    sharing_.Add([this, call, answer, owner, key, content = std::move(content), torn](
                     std::chrono::milliseconds wait) mutable {
      const auto folder = SharedFile::PathIn(session_.storageRoot, 0).parent_path();
      std::error_code made;
      std::filesystem::create_directories(folder, made);
      // Another game process may be sharing at the same moment: the probe for
      // a free handle and the write are one step.
      const FileLock lock(folder / ".lock", wait);
      if (lock.Busy()) {
        return RetryQueue::Outcome::Busy;
      }
      answer.m_eResult = k_EResultIOFailure;
      for (uint32_t probe = 0; lock.Held() && probe < kHandleProbes; ++probe) {
        SharedFile snapshot;
        snapshot.handle = SharedFile::HandleFor(owner, key, probe);
        SharedFile old;
        std::string problem;
        // A handle is free when nothing valid lies there, and ours when it holds
        // our file (snapshots keep the name in lower case, as cloud files are).
        if (ReadShared(session_.storageRoot, snapshot.handle, old, problem, true) &&
            (old.ownerAccount != owner || old.fileName != key)) {
          continue;
        }
        snapshot.ownerAccount = owner;
        snapshot.fileName = key;  // cloud names are matched without regard to case
        snapshot.content = content;
        if (SealedFile::Write(SharedFile::PathIn(session_.storageRoot, snapshot.handle), SharedFile::kMagic,
                              SharedFile::kVersion, snapshot.Encode(), torn)) {
          answer.m_eResult = k_EResultOK;
          answer.m_hFile = snapshot.handle;
          reportedBadShares_.erase(snapshot.handle);
        }
        break;
      }
      if (answer.m_eResult != k_EResultOK) {
        LogLine("FileShare(%s): the snapshot could not be kept", answer.m_rgchFilename);
      }
      SteamDispatcher::Instance().FinishCall(call, answer);
      return RetryQueue::Outcome::Done;
    });
    return call;
  }
  dispatcher.FinishCall(call, answer, !session_.loggedOn);
  return call;
}

SteamAPICall_t ISteamRemoteStorage::UGCDownload(UGCHandle_t file, uint32_t) {
  auto& dispatcher = SteamDispatcher::Instance();
  const SteamAPICall_t call = dispatcher.BeginCall("UGCDownload");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  RemoteStorageDownloadUGCResult_t answer{};
  answer.m_hFile = file;
  answer.m_nAppID = session_.options.appId;
  SharedFile snapshot;
  std::string problem;
  if (!session_.loggedOn) {
    answer.m_eResult = k_EResultNoConnection;
  } else if (FailingIo("UGCDownload")) {
    answer.m_eResult = k_EResultIOFailure;
  } else if (file == 0 || file == k_UGCHandleInvalid || session_.storageRoot.empty() ||
             !ReadShared(session_.storageRoot, file, snapshot, problem)) {
    answer.m_eResult = k_EResultFileNotFound;
    if (!problem.empty() && reportedBadShares_.insert(file).second) {
      LogLine("the shared file %s %s; not downloaded", SharedFile::PathIn(session_.storageRoot, file).c_str(),
              problem.c_str());
    }
  } else {
    if (!problem.empty() && reportedBadShares_.insert(file).second) {
      LogLine("the shared file %s %s", SharedFile::PathIn(session_.storageRoot, file).c_str(), problem.c_str());
    }
    answer.m_eResult = k_EResultOK;
    answer.m_nSizeInBytes = static_cast<int32_t>(snapshot.content.size());
    CopyName(snapshot.fileName, answer.m_pchFileName);
    answer.m_ulSteamIDOwner = CSteamID::ForUser(snapshot.ownerAccount).ConvertToUint64();
    downloaded_[file] = std::move(snapshot.content);
  }
  dispatcher.FinishCall(call, answer, !session_.loggedOn);
  return call;
}

int32_t ISteamRemoteStorage::UGCRead(UGCHandle_t file, void* data, int32_t size, uint32_t offset,
                                     EUGCReadAction action) {
  if (FindFault("UGCRead").kind == FaultKind::Fail || data == nullptr || size <= 0) {
    return 0;
  }
  const auto found = downloaded_.find(file);
  if (found == downloaded_.end()) {
    return 0;
  }
  const std::vector<unsigned char>& content = found->second;
  int32_t count = 0;
  if (offset < content.size()) {
    count = static_cast<int32_t>(std::min(content.size() - offset, static_cast<size_t>(size)));
    std::memcpy(data, content.data() + offset, static_cast<size_t>(count));
  }
  if (action == k_EUGCRead_Close) {
    downloaded_.erase(found);
  }
  return count;
}

}  // namespace compat::steam
