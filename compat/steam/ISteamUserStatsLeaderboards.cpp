// Leaderboards of the stand-in: finding the game's boards, keep-best uploads under a file lock, attached files and downloads ranked best first.
#include <algorithm>

#include "compat/Log.h"
#include "compat/steam/FileLock.h"
#include "compat/steam/ISteamUserStats.h"
#include "compat/steam/LeaderboardCatalog.h"
#include "compat/steam/SteamDispatcher.h"

namespace compat::steam {
namespace {

constexpr const char* kLockName = ".lock";

LeaderboardEntry_t RowOf(const LeaderboardFileEntry& entry, int rank) {
  LeaderboardEntry_t row{};
  row.m_steamIDUser = CSteamID::ForUser(entry.accountId);
  row.m_nGlobalRank = rank;
  row.m_nScore = entry.score;
  row.m_cDetails = 0;
  row.m_hUGC = entry.ugc;
  return row;
}

}  // namespace

int ISteamUserStats::BoardIndex(SteamLeaderboard_t board) {
  const auto& boards = BuiltInLeaderboards();
  return board >= 1 && board <= boards.size() ? static_cast<int>(board - 1) : -1;
}

LeaderboardFile ISteamUserStats::ReadBoard(int index, bool locked) {
  const LeaderboardDefinition& definition = BuiltInLeaderboards()[static_cast<size_t>(index)];
  LeaderboardFile board(definition.name, definition.sort);
  if (session_.storageRoot.empty()) {
    return board;
  }
  const auto path = LeaderboardFile::PathIn(session_.storageRoot, definition.name);
  std::vector<unsigned char> payload;
  LeaderboardFile read;
  const auto check = [&](std::span<const unsigned char> bytes, std::string& problem) {
    if (!LeaderboardFile::Decode(bytes, read, problem)) {
      return false;
    }
    if (read.Name() != definition.name || read.Sort() != definition.sort) {
      problem = "holds the board \"" + read.Name() + "\" or another sort order";
      return false;
    }
    return true;
  };
  const auto loaded = SealedFile::Load(path, LeaderboardFile::kMagic, LeaderboardFile::kVersion, payload, check, locked);
  if (loaded.status == SealedFile::Loaded::Current) {
    reportedBadBoards_.erase(definition.name);
  } else if (!loaded.note.empty() && (locked || reportedBadBoards_.insert(definition.name).second)) {
    LogLine("the board file %s %s%s", path.c_str(), loaded.note.c_str(),
            loaded.Readable() ? "" : "; the board is read as empty");
  }
  return loaded.Readable() ? read : board;
}

// Read, change and write back while holding the lock, so an upload by another
// game process between the read and the write is not lost.
template <class Change>
ISteamUserStats::BoardChange ISteamUserStats::ChangeBoard(int index, const char* call, std::chrono::milliseconds wait,
                                                          Change change) {
  if (session_.storageRoot.empty()) {
    LogLine("%s: the boards are unavailable without storage", call);
    return BoardChange::Failed;
  }
  const auto folder = session_.storageRoot / LeaderboardFile::kFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    LogLine("%s: cannot make %s: %s", call, folder.c_str(), error.message().c_str());
    return BoardChange::Failed;
  }
  const FileLock lock(folder / kLockName, wait);
  if (!lock.Held()) {
    return lock.Busy() ? BoardChange::Busy : BoardChange::Failed;
  }
  LeaderboardFile board = ReadBoard(index, true);
  if (!change(board)) {
    return BoardChange::Unchanged;
  }
  return SealedFile::Write(LeaderboardFile::PathIn(session_.storageRoot, board.Name()), LeaderboardFile::kMagic,
                           LeaderboardFile::kVersion, board.Encode(), FindFault(call).kind == FaultKind::Torn)
             ? BoardChange::Written
             : BoardChange::Failed;
}

SteamAPICall_t ISteamUserStats::FindLeaderboard(const char* name) {
  auto& dispatcher = SteamDispatcher::Instance();
  const SteamAPICall_t call = dispatcher.BeginCall("FindLeaderboard");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  LeaderboardFindResult_t answer{};
  const int index = name == nullptr ? -1 : FindBuiltInLeaderboard(name);
  if (session_.loggedOn && !FailingIo("FindLeaderboard") && index >= 0) {
    answer.m_hSteamLeaderboard = static_cast<SteamLeaderboard_t>(index) + 1;
    answer.m_bLeaderboardFound = 1;
  }
  dispatcher.FinishCall(call, answer, !session_.loggedOn);
  return call;
}

const char* ISteamUserStats::GetLeaderboardName(SteamLeaderboard_t board) {
  const int index = BoardIndex(board);
  return index < 0 ? "" : BuiltInLeaderboards()[static_cast<size_t>(index)].name.c_str();
}

int ISteamUserStats::GetLeaderboardEntryCount(SteamLeaderboard_t board) {
  const int index = BoardIndex(board);
  if (index < 0 || Failing("GetLeaderboardEntryCount")) {
    return 0;
  }
  return static_cast<int>(ReadBoard(index).Entries().size());
}

ELeaderboardSortMethod ISteamUserStats::GetLeaderboardSortMethod(SteamLeaderboard_t board) {
  const int index = BoardIndex(board);
  return index < 0 ? k_ELeaderboardSortMethodNone : BuiltInLeaderboards()[static_cast<size_t>(index)].sort;
}

SteamAPICall_t ISteamUserStats::DownloadLeaderboardEntries(SteamLeaderboard_t board, ELeaderboardDataRequest request,
                                                           int start, int end) {
  const int index = BoardIndex(board);
  if (index < 0) {
    return k_uAPICallInvalid;
  }
  auto& dispatcher = SteamDispatcher::Instance();
  const SteamAPICall_t call = dispatcher.BeginCall("DownloadLeaderboardEntries");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  LeaderboardScoresDownloaded_t answer{};
  answer.m_hSteamLeaderboard = board;
  if (!session_.loggedOn || FailingIo("DownloadLeaderboardEntries")) {
    dispatcher.FinishCall(call, answer, !session_.loggedOn);
    return call;
  }
  const LeaderboardFile file = ReadBoard(index);
  const auto& entries = file.Entries();
  const int total = static_cast<int>(entries.size());
  std::vector<LeaderboardEntry_t> rows;
  // Ranks first..last (1-based) of the board, clipped to it.
  const auto takeRanks = [&](int64_t first, int64_t last) {
    first = std::max<int64_t>(first, 1);
    last = std::min<int64_t>(last, total);
    for (int64_t rank = first; rank <= last; ++rank) {
      rows.push_back(RowOf(entries[static_cast<size_t>(rank - 1)], static_cast<int>(rank)));
    }
  };
  const uint32_t self = session_.user.GetAccountID();
  switch (request) {
    case k_ELeaderboardDataRequestGlobal:
      takeRanks(start, end);
      break;
    case k_ELeaderboardDataRequestGlobalAroundUser:
      if (const int rank = file.RankOf(self); rank != 0) {
        takeRanks(int64_t{rank} + start, int64_t{rank} + end);
      }
      break;
    case k_ELeaderboardDataRequestFriends:
      // The range does not apply: the user and every friend with a row.
      for (int rank = 1; rank <= total; ++rank) {
        const uint32_t account = entries[static_cast<size_t>(rank - 1)].accountId;
        if (account == self || std::binary_search(session_.friendIds.begin(), session_.friendIds.end(), account)) {
          rows.push_back(RowOf(entries[static_cast<size_t>(rank - 1)], rank));
        }
      }
      break;
    default:
      break;
  }
  if (downloadOrder_.size() >= kKeptDownloads) {
    downloads_.erase(downloadOrder_.front());
    downloadOrder_.pop_front();
  }
  answer.m_hSteamLeaderboardEntries = nextDownload_++;
  answer.m_cEntryCount = static_cast<int32_t>(rows.size());
  downloads_.emplace(answer.m_hSteamLeaderboardEntries, std::move(rows));
  downloadOrder_.push_back(answer.m_hSteamLeaderboardEntries);
  dispatcher.FinishCall(call, answer);
  return call;
}

bool ISteamUserStats::GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int index,
                                                    LeaderboardEntry_t* entry, int32_t*, int) {
  if (entry == nullptr || Failing("GetDownloadedLeaderboardEntry")) {
    return false;
  }
  const auto found = downloads_.find(entries);
  if (found == downloads_.end() || index < 0 || static_cast<size_t>(index) >= found->second.size()) {
    return false;
  }
  *entry = found->second[static_cast<size_t>(index)];
  return true;
}

SteamAPICall_t ISteamUserStats::UploadLeaderboardScore(SteamLeaderboard_t board, ELeaderboardUploadScoreMethod method,
                                                       int32_t score, const int32_t*, int) {
  const int index = BoardIndex(board);
  if (index < 0 || (method != k_ELeaderboardUploadScoreMethodKeepBest &&
                    method != k_ELeaderboardUploadScoreMethodForceUpdate)) {
    return k_uAPICallInvalid;
  }
  auto& dispatcher = SteamDispatcher::Instance();
  const SteamAPICall_t call = dispatcher.BeginCall("UploadLeaderboardScore");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  LeaderboardScoreUploaded_t answer{};
  answer.m_hSteamLeaderboard = board;
  answer.m_nScore = score;
  if (!session_.loggedOn || FailingIo("UploadLeaderboardScore")) {
    dispatcher.FinishCall(call, answer, !session_.loggedOn);
    return call;
  }
  const uint32_t account = session_.user.GetAccountID();
  boardWork_.Add([this, call, answer, index, account, score, method](std::chrono::milliseconds wait) mutable {
    LeaderboardFile::UploadOutcome outcome;
    const BoardChange done = ChangeBoard(index, "UploadLeaderboardScore", wait, [&](LeaderboardFile& file) {
      outcome = file.Upload(account, score, method);
      return outcome.changed;
    });
    if (done == BoardChange::Busy) {
      return RetryQueue::Outcome::Busy;
    }
    if (done != BoardChange::Failed) {
      answer.m_bSuccess = 1;
      answer.m_bScoreChanged = outcome.changed ? 1 : 0;
      answer.m_nGlobalRankNew = outcome.newRank;
      answer.m_nGlobalRankPrevious = outcome.previousRank;
    }
    SteamDispatcher::Instance().FinishCall(call, answer);
    return RetryQueue::Outcome::Done;
  });
  return call;
}

SteamAPICall_t ISteamUserStats::AttachLeaderboardUGC(SteamLeaderboard_t board, UGCHandle_t file) {
  const int index = BoardIndex(board);
  if (index < 0) {
    return k_uAPICallInvalid;
  }
  auto& dispatcher = SteamDispatcher::Instance();
  const SteamAPICall_t call = dispatcher.BeginCall("AttachLeaderboardUGC");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  LeaderboardUGCSet_t answer{};
  answer.m_hSteamLeaderboard = board;
  if (!session_.loggedOn) {
    answer.m_eResult = k_EResultNoConnection;
  } else if (FailingIo("AttachLeaderboardUGC")) {
    answer.m_eResult = k_EResultIOFailure;
  } else {
    const uint32_t account = session_.user.GetAccountID();
    boardWork_.Add([this, call, answer, index, account, file](std::chrono::milliseconds wait) mutable {
      bool hasRow = false;
      const BoardChange done = ChangeBoard(index, "AttachLeaderboardUGC", wait, [&](LeaderboardFile& rows) {
        hasRow = rows.Attach(account, file);
        return hasRow;
      });
      if (done == BoardChange::Busy) {
        return RetryQueue::Outcome::Busy;
      }
      answer.m_eResult = done == BoardChange::Failed ? k_EResultIOFailure : hasRow ? k_EResultOK : k_EResultFail;
      SteamDispatcher::Instance().FinishCall(call, answer);
      return RetryQueue::Outcome::Done;
    });
    return call;
  }
  dispatcher.FinishCall(call, answer, !session_.loggedOn);
  return call;
}

}  // namespace compat::steam
