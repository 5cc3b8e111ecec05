// Stats and achievements: schema checks, the stats file and the answers to requests and stores.
#include "compat/steam/ISteamUserStats.h"

#include <bit>
#include <cstring>

#include "compat/Log.h"
#include "compat/steam/SealedFile.h"
#include "compat/steam/StatsFile.h"
#include "compat/steam/SteamDispatcher.h"

namespace compat::steam {

ISteamUserStats::ISteamUserStats(SteamSession& session) : session_(session) {
  // The stats file stores a name's length in one byte.
  const auto fits = [](const std::string& name) {
    if (name.empty() || name.size() > 255) {
      LogLine("stat name \"%.40s\" is empty or longer than 255 bytes; left out", name.c_str());
      return false;
    }
    return true;
  };
  for (const auto& stat : session_.options.schema.stats) {
    if (fits(stat.name)) {
      stats_[stat.name] = Stat{stat.isFloat, 0, 0.0f};
    }
  }
  for (const auto& achievement : session_.options.schema.achievements) {
    if (!fits(achievement.name)) {
      continue;
    }
    const auto [where, added] = achievements_.emplace(achievement.name, Achievement{&achievement, false});
    if (added) {
      achievementOrder_.push_back(&where->first);
    }
  }
  Load();
}

ISteamUserStats::Stat* ISteamUserStats::FindStat(const char* name, bool isFloat, const char* call) {
  if (name == nullptr || Failing(call)) {
    return nullptr;
  }
  const auto found = stats_.find(std::string_view(name));
  if (found == stats_.end() || found->second.isFloat != isFloat) {
    return nullptr;
  }
  return &found->second;
}

ISteamUserStats::Achievement* ISteamUserStats::FindAchievement(const char* name, const char* call) {
  if (name == nullptr || Failing(call)) {
    return nullptr;
  }
  const auto found = achievements_.find(std::string_view(name));
  return found == achievements_.end() ? nullptr : &found->second;
}

bool ISteamUserStats::RequestCurrentStats() {
  if (!session_.loggedOn || Failing("RequestCurrentStats")) {
    return false;
  }
  UserStatsReceived_t answer{};
  answer.m_nGameID = GameId();
  answer.m_eResult = FindFault("RequestCurrentStats").kind == FaultKind::IoFailure ? k_EResultFail : k_EResultOK;
  answer.m_steamIDUser = session_.user;
  SteamDispatcher::Instance().Post(answer, "RequestCurrentStats");
  return true;
}

bool ISteamUserStats::GetStat(const char* name, int32_t* data) {
  Stat* stat = FindStat(name, false, "GetStat");
  if (stat == nullptr || data == nullptr) {
    return false;
  }
  *data = stat->integer;
  return true;
}

bool ISteamUserStats::GetStat(const char* name, float* data) {
  Stat* stat = FindStat(name, true, "GetStat");
  if (stat == nullptr || data == nullptr) {
    return false;
  }
  *data = stat->real;
  return true;
}

bool ISteamUserStats::SetStat(const char* name, int32_t data) {
  Stat* stat = FindStat(name, false, "SetStat");
  if (stat == nullptr) {
    return false;
  }
  stat->integer = data;
  return true;
}

bool ISteamUserStats::SetStat(const char* name, float data) {
  Stat* stat = FindStat(name, true, "SetStat");
  if (stat == nullptr) {
    return false;
  }
  stat->real = data;
  return true;
}

bool ISteamUserStats::GetAchievement(const char* name, bool* achieved) {
  Achievement* achievement = FindAchievement(name, "GetAchievement");
  if (achievement == nullptr || achieved == nullptr) {
    return false;
  }
  *achieved = achievement->achieved;
  return true;
}

bool ISteamUserStats::SetAchievement(const char* name) {
  Achievement* achievement = FindAchievement(name, "SetAchievement");
  if (achievement == nullptr) {
    return false;
  }
  achievement->achieved = true;
  return true;
}

bool ISteamUserStats::ClearAchievement(const char* name) {
  Achievement* achievement = FindAchievement(name, "ClearAchievement");
  if (achievement == nullptr) {
    return false;
  }
  achievement->achieved = false;
  return true;
}

const char* ISteamUserStats::GetAchievementDisplayAttribute(const char* name, const char* key) {
  Achievement* achievement = FindAchievement(name, "GetAchievementDisplayAttribute");
  if (achievement == nullptr || key == nullptr) {
    return "";
  }
  const std::string_view wanted(key);
  if (wanted == "name") {
    return achievement->definition->displayName.c_str();
  }
  if (wanted == "desc") {
    return achievement->definition->description.c_str();
  }
  if (wanted == "hidden") {
    return "0";
  }
  return "";
}

const char* ISteamUserStats::GetAchievementName(uint32_t index) const {
  return index < achievementOrder_.size() ? achievementOrder_[index]->c_str() : "";
}

std::vector<unsigned char> ISteamUserStats::Serialise() const {
  StatsFile file;
  for (const auto& [name, stat] : stats_) {
    file.records.push_back({stat.isFloat ? StatsFile::kFloatStat : StatsFile::kIntStat, name,
                            stat.isFloat ? std::bit_cast<uint32_t>(stat.real) : static_cast<uint32_t>(stat.integer)});
  }
  for (const auto& [name, achievement] : achievements_) {
    file.records.push_back({StatsFile::kAchievement, name, achievement.achieved ? 1u : 0u});
  }
  return file.Encode();
}

void ISteamUserStats::Load() {
  if (session_.accountFolder.empty()) {
    return;
  }
  LoadFile(StatsFile::kFileName, StatsFile::kMagic, false);
  LoadFile(StatsFile::kPendingFileName, StatsFile::kPendingMagic, true);
  // What an earlier run could not store is stored now, or kept pending still.
  if (pendingKept_) {
    storeFailed_ = !WriteStats(FindFault("StoreStats").kind);
  }
}

void ISteamUserStats::LoadFile(const char* fileName, SealedFile::Magic magic, bool pending) {
  const auto path = session_.accountFolder / fileName;
  std::vector<unsigned char> payload;
  // The checksum may hold while the records do not: they are checked all the same.
  StatsFile file;
  const auto decode = [&file](std::span<const unsigned char> bytes, std::string& problem) {
    return StatsFile::Decode(bytes, file, problem);
  };
  // The process holds the account, so a damaged file may be moved aside.
  const auto loaded = SealedFile::Load(path, magic, StatsFile::kVersion, payload, decode, true);
  if (!loaded.note.empty()) {
    LogLine("the %s file %s %s%s", pending ? "pending stats" : "stats", path.c_str(), loaded.note.c_str(),
            loaded.Readable() ? "" : (pending ? "; nothing pending is merged" : "; starting from empty stats"));
  }
  if (!loaded.Readable()) {
    return;
  }
  pendingKept_ = pendingKept_ || pending;
  for (const StatsFile::Record& record : file.records) {
    // Names the schema no longer has, or of another kind, are left behind.
    if (record.kind == StatsFile::kAchievement) {
      if (const auto found = achievements_.find(record.name); found != achievements_.end()) {
        // An unlocked achievement is never lost to a pending file that lacks it.
        found->second.achieved = record.value != 0 || (pending && found->second.achieved);
      }
    } else if (const auto found = stats_.find(record.name); found != stats_.end()) {
      if (record.kind == StatsFile::kFloatStat && found->second.isFloat) {
        found->second.real = std::bit_cast<float>(record.value);
      } else if (record.kind == StatsFile::kIntStat && !found->second.isFloat) {
        found->second.integer = static_cast<int32_t>(record.value);
      }
    }
  }
}

bool ISteamUserStats::WriteStats(FaultKind fault) {
  const auto payload = Serialise();
  const auto statsPath = session_.accountFolder / StatsFile::kFileName;
  const auto pendingPath = session_.accountFolder / StatsFile::kPendingFileName;
  // The same stats again would only push the generation before them out.
  const auto writePending = [&] {
    if (pendingKept_ && payload == pendingPayload_) {
      return true;
    }
    if (!SealedFile::Write(pendingPath, StatsFile::kPendingMagic, StatsFile::kVersion, payload)) {
      return false;
    }
    pendingPayload_ = payload;
    return true;
  };
  if (fault != FaultKind::Fail && fault != FaultKind::IoFailure) {
    // A pending file first takes this store too: a crash before its removal
    // then leaves it holding what the stats file holds, never older values.
    if (!pendingKept_ || writePending()) {
      if (SealedFile::Write(statsPath, StatsFile::kMagic, StatsFile::kVersion, payload, fault == FaultKind::Torn)) {
        if (pendingKept_) {
          SealedFile::Remove(pendingPath);
          pendingKept_ = false;
          pendingPayload_.clear();
        }
        return true;
      }
    }
    // A torn write stands for a process that died there: nothing more happens.
    if (fault == FaultKind::Torn) {
      return false;
    }
  }
  // Kept in the account's folder, so a restart or a later store finishes it.
  pendingKept_ = writePending() || pendingKept_;
  return false;
}

bool ISteamUserStats::StoreStats() {
  const Fault fault = FindFault("StoreStats");
  if (session_.accountFolder.empty()) {
    if (fault.kind != FaultKind::Fail) {
      LogLine("stats not stored: the account has no storage folder");
    }
    return false;
  }
  const bool written = WriteStats(fault.kind);
  storeFailed_ = !written && fault.kind != FaultKind::Torn;
  // The call is refused, or its write failed: the game keeps what it waits for.
  if (!written && fault.kind != FaultKind::IoFailure) {
    return false;
  }
  UserStatsStored_t answer{};
  answer.m_nGameID = GameId();
  answer.m_eResult = written ? k_EResultOK : k_EResultFail;
  SteamDispatcher::Instance().Post(answer, "StoreStats");
  return true;
}

void ISteamUserStats::FinishWaiting() {
  // Long enough for another game process to finish its write, short enough
  // for a player waiting for the game to close.
  constexpr auto kLastWait = std::chrono::milliseconds(1000);
  if (const size_t dropped = boardWork_.Finish(kLastWait); dropped > 0) {
    LogLine("%zu board changes not written at shutdown: another game process held the boards' lock", dropped);
  }
  if (storeFailed_ && !session_.accountFolder.empty()) {
    storeFailed_ = !WriteStats(FindFault("StoreStats").kind);
  }
}

bool ISteamUserStats::ResetAllStats(bool achievementsToo) {
  if (Failing("ResetAllStats")) {
    return false;
  }
  Clear(achievementsToo);
  return true;
}

void ISteamUserStats::Clear(bool achievementsToo) {
  for (auto& [name, stat] : stats_) {
    stat.integer = 0;
    stat.real = 0.0f;
  }
  if (achievementsToo) {
    for (auto& [name, achievement] : achievements_) {
      achievement.achieved = false;
    }
  }
}

}  // namespace compat::steam
