// The board file writer: rows placed as the stand-in ranks them, sealed as the stand-in reads them.
#include "tools/writers/LeaderboardFileWriter.h"

#include <stdexcept>

#include "compat/steam/LeaderboardCatalog.h"

namespace hgtools {

using compat::steam::BuiltInLeaderboards;
using compat::steam::FindBuiltInLeaderboard;
using compat::steam::k_ELeaderboardUploadScoreMethodForceUpdate;
using compat::steam::LeaderboardFile;
using compat::steam::UGCHandle_t;

namespace {

LeaderboardFile BuiltInBoard(const std::string& name) {
  const int index = FindBuiltInLeaderboard(name);
  if (index < 0) {
    throw std::invalid_argument("no such leaderboard: " + name);
  }
  return LeaderboardFile(name, BuiltInLeaderboards()[static_cast<size_t>(index)].sort);
}

}  // namespace

LeaderboardFileWriter::LeaderboardFileWriter(const std::string& boardName) : board_(BuiltInBoard(boardName)) {}

LeaderboardFileWriter& LeaderboardFileWriter::Add(uint32_t accountId, int32_t score, UGCHandle_t ugc) {
  // Checked before the board is touched, so a refused row leaves the earlier ones as they were.
  if (accountId == 0 || board_.Find(accountId) != nullptr) {
    throw std::invalid_argument("leaderboard row of account " + std::to_string(accountId) + " is empty or repeated");
  }
  // The upload comes first so that the account has a row for the handle to be attached to.
  board_.Upload(accountId, score, k_ELeaderboardUploadScoreMethodForceUpdate);
  board_.Attach(accountId, ugc);
  return *this;
}

std::string LeaderboardFileWriter::RelativePath() const {
  return std::string(LeaderboardFile::kFolder) + "/" + board_.Name();
}

std::vector<uint8_t> LeaderboardFileWriter::Bytes() const { return board_.FileBytes(); }

}  // namespace hgtools
