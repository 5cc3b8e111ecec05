// Writes a board file of the Steam stand-in (<storage root>/leaderboards/<name>) for sample data, tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/steam/LeaderboardFile.h"

namespace hgtools {

class LeaderboardFileWriter {
 public:
  // A board of the stand-in's built-in list, with its sort order; throws
  // std::invalid_argument for any other name.
  explicit LeaderboardFileWriter(const std::string& boardName);

  // One account's row, in any order; the file keeps rows best first, equal
  // scores in the order added. Throws std::invalid_argument for account 0 or
  // an account added twice.
  LeaderboardFileWriter& Add(uint32_t accountId, int32_t score,
                             compat::steam::UGCHandle_t ugc = compat::steam::k_UGCHandleInvalid);

  // "leaderboards/<name>", relative to a storage root.
  std::string RelativePath() const;
  // The sealed file.
  std::vector<uint8_t> Bytes() const;
  const compat::steam::LeaderboardFile& Board() const { return board_; }

 private:
  compat::steam::LeaderboardFile board_;
};

}  // namespace hgtools
