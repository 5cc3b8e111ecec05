// Board rows: ranking by the board's sort order, keep-best uploads, and the board file's payload.
#include "compat/steam/LeaderboardFile.h"

#include <algorithm>
#include <set>

#include "compat/steam/PayloadBytes.h"

namespace compat::steam {

LeaderboardFile::LeaderboardFile(std::string name, ELeaderboardSortMethod sort) : name_(std::move(name)), sort_(sort) {}

bool LeaderboardFile::IsBetter(int32_t score, int32_t than) const {
  return sort_ == k_ELeaderboardSortMethodAscending ? score < than : score > than;
}

const LeaderboardFileEntry* LeaderboardFile::Find(uint32_t accountId) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [accountId](const LeaderboardFileEntry& entry) { return entry.accountId == accountId; });
  return found == entries_.end() ? nullptr : &*found;
}

int LeaderboardFile::RankOf(uint32_t accountId) const {
  const LeaderboardFileEntry* entry = Find(accountId);
  return entry == nullptr ? 0 : static_cast<int>(entry - entries_.data()) + 1;
}

// After every row at least as good: a row reaching a score another row holds ranks below it.
void LeaderboardFile::Place(LeaderboardFileEntry entry) {
  const auto after = std::find_if(entries_.begin(), entries_.end(), [&](const LeaderboardFileEntry& other) {
    return IsBetter(entry.score, other.score);
  });
  entries_.insert(after, entry);
}

LeaderboardFile::UploadOutcome LeaderboardFile::Upload(uint32_t accountId, int32_t score,
                                                       ELeaderboardUploadScoreMethod method) {
  UploadOutcome outcome;
  outcome.previousRank = RankOf(accountId);
  LeaderboardFileEntry entry{accountId, score, k_UGCHandleInvalid};
  if (outcome.previousRank != 0) {
    const LeaderboardFileEntry old = entries_[static_cast<size_t>(outcome.previousRank - 1)];
    if (method != k_ELeaderboardUploadScoreMethodForceUpdate && !IsBetter(score, old.score)) {
      outcome.score = old.score;
      outcome.newRank = outcome.previousRank;
      return outcome;
    }
    entry.ugc = old.ugc;
    entries_.erase(entries_.begin() + (outcome.previousRank - 1));
  }
  Place(entry);
  outcome.changed = true;
  outcome.score = score;
  outcome.newRank = RankOf(accountId);
  return outcome;
}

bool LeaderboardFile::Attach(uint32_t accountId, UGCHandle_t ugc) {
  const int rank = RankOf(accountId);
  if (rank == 0) {
    return false;
  }
  entries_[static_cast<size_t>(rank - 1)].ugc = ugc;
  return true;
}

std::vector<unsigned char> LeaderboardFile::Encode() const {
  LeaderboardFileHeader header{};
  PutText(name_, header.name);  // longer names are cut only if someone builds one by hand
  header.sortMethod = sort_;
  header.entryCount = static_cast<uint32_t>(entries_.size());
  PayloadWriter out;
  out.Put(header);
  for (const LeaderboardFileEntry& entry : entries_) {
    out.Put(entry);
  }
  return out.Take();
}

std::vector<unsigned char> LeaderboardFile::FileBytes() const { return SealedFile::Seal(kMagic, kVersion, Encode()); }

bool LeaderboardFile::Decode(std::span<const unsigned char> payload, LeaderboardFile& out, std::string& problem) {
  out = LeaderboardFile();
  PayloadReader in(payload);
  LeaderboardFileHeader header{};
  if (!in.Take(header)) {
    problem = "is shorter than its header";
    return false;
  }
  LeaderboardFile board;
  if (!GetText(header.name, board.name_) || board.name_.empty()) {
    problem = "has no board name";
    return false;
  }
  if (header.sortMethod != k_ELeaderboardSortMethodAscending &&
      header.sortMethod != k_ELeaderboardSortMethodDescending) {
    problem = "has an unknown sort order " + std::to_string(header.sortMethod);
    return false;
  }
  board.sort_ = static_cast<ELeaderboardSortMethod>(header.sortMethod);
  if (header.entryCount > kMaxEntries || in.Left() != size_t{header.entryCount} * sizeof(LeaderboardFileEntry)) {
    problem = "claims " + std::to_string(header.entryCount) + " rows but holds " + std::to_string(in.Left()) + " bytes";
    return false;
  }
  std::vector<LeaderboardFileEntry> entries(header.entryCount);
  std::set<uint32_t> seen;
  for (LeaderboardFileEntry& entry : entries) {
    in.Take(entry);
    if (entry.accountId == 0 || !seen.insert(entry.accountId).second) {
      problem = "has a row of account " + std::to_string(entry.accountId) + " that is empty or repeated";
      return false;
    }
  }
  // Rows are not trusted to be in order; equal scores keep their order in the file.
  std::stable_sort(entries.begin(), entries.end(), [&board](const auto& a, const auto& b) {
    return board.IsBetter(a.score, b.score);
  });
  board.entries_ = std::move(entries);
  out = std::move(board);
  return true;
}

std::filesystem::path LeaderboardFile::PathIn(const std::filesystem::path& root, const std::string& name) {
  return root / kFolder / name;
}

}  // namespace compat::steam
