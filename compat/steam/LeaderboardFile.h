// One leaderboard as the stand-in stores it: its name, sort order and the rows of every local account, in one sealed file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "compat/steam/SealedFile.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

// The payload of a board file, little-endian: the header, then `entryCount` entries, best first.
struct LeaderboardFileHeader {
  char name[128];      // NUL-terminated, as Steam limits board names
  int32_t sortMethod;  // ELeaderboardSortMethod: 1 ascending, 2 descending
  uint32_t entryCount;
};
static_assert(sizeof(LeaderboardFileHeader) == 136);

struct LeaderboardFileEntry {
  uint32_t accountId;  // a local account, never 0; one row each
  int32_t score;
  uint64_t ugc;  // k_UGCHandleInvalid when nothing is attached
};
static_assert(sizeof(LeaderboardFileEntry) == 16);

// A board in memory. Rows are kept best first; rows with equal scores keep the
// order in which they reached that score, so the earlier one ranks higher.
class LeaderboardFile {
 public:
  static constexpr SealedFile::Magic kMagic = {'H', 'G', 'L', 'B'};
  static constexpr uint32_t kVersion = 1;
  // Far beyond what local accounts can fill; a larger count marks a damaged file.
  static constexpr uint32_t kMaxEntries = 1u << 20;
  // The folder under the storage root that holds one file per board, named after the board.
  static constexpr const char* kFolder = "leaderboards";

  LeaderboardFile() = default;
  LeaderboardFile(std::string name, ELeaderboardSortMethod sort);

  const std::string& Name() const { return name_; }
  ELeaderboardSortMethod Sort() const { return sort_; }
  const std::vector<LeaderboardFileEntry>& Entries() const { return entries_; }

  // True when `score` ranks above `than` on this board.
  bool IsBetter(int32_t score, int32_t than) const;
  // The account's row, or nullptr.
  const LeaderboardFileEntry* Find(uint32_t accountId) const;
  // The account's global rank (1 for the best), 0 when it has no row.
  int RankOf(uint32_t accountId) const;

  struct UploadOutcome {
    bool changed = false;   // the row's score was replaced
    int32_t score = 0;      // the row's score afterwards
    int previousRank = 0;   // 0 when the account had no row
    int newRank = 0;
  };
  // Keep-best replaces the account's score only with a better one; force-update
  // always replaces it. A changed row keeps its attached file.
  UploadOutcome Upload(uint32_t accountId, int32_t score, ELeaderboardUploadScoreMethod method);
  // Attaches a shared file to the account's row; false when it has none.
  bool Attach(uint32_t accountId, UGCHandle_t ugc);

  // The payload and the whole sealed file.
  std::vector<unsigned char> Encode() const;
  std::vector<unsigned char> FileBytes() const;
  // Reads a payload, checking every count, name and row; false with `problem`
  // set when it is damaged (`out` is then empty).
  static bool Decode(std::span<const unsigned char> payload, LeaderboardFile& out, std::string& problem);

  // <root>/leaderboards/<name>
  static std::filesystem::path PathIn(const std::filesystem::path& root, const std::string& name);

 private:
  void Place(LeaderboardFileEntry entry);

  std::string name_;
  ELeaderboardSortMethod sort_ = k_ELeaderboardSortMethodNone;
  std::vector<LeaderboardFileEntry> entries_;
};

}  // namespace compat::steam
