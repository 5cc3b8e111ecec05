// The versus stats session: the local player's map counters and the five versus boards.
#include "steam/CMultiModeStatsSession.h"

#include "compat/steam/SteamApi.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/services/LocalVersusSlot.h"
#include "steam/StatsNames.h"
#include "world/chars/DoriPorts.h"

namespace steam = compat::steam;

namespace {

// The versus win flags: 95 + the winner's slot.
constexpr int kVersusWinFlag = 95;

}  // namespace

// Turns a decided versus stage into raised stats and leaderboard uploads. Start reads the result
// from the live game, raises the map's counters and queues a record in versusPending_;
// UploadPending then turns each queued record into lookups for five boards, kept in versusSlots_.
// The frame loop polls Update, which waits until no slot is pending, frees the slots and goes
// idle, or stays uploading when more records were queued in the meantime.
CMultiModeStatsSession::CMultiModeStatsSession() = default;

CMultiModeStatsSession::~CMultiModeStatsSession() = default;

bool CMultiModeStatsSession::Start() {
  RecordVersusResult();
  // A result recorded during an upload only waits in versusPending_ here; FinishStep sends it once
  // the current slots are done.
  if (state_ == kUploading) return true;
  if (!UploadPending()) return false;
  state_ = kUploading;
  return true;
}

bool CMultiModeStatsSession::RecordVersusResult() {
  LocalVersusSlot slot;
  if (!GetLocalVersusSlot(&slot)) return false;
  Global* global = Global::Existing();
  // The flag belongs to the winner's slot, so a local auid of 1 tests flag 96. A lost or undecided
  // stage leaves the counters untouched.
  if (global == nullptr || global->eventFlags == nullptr || !global->eventFlags->Test(kVersusWinFlag + slot.auid)) {
    return false;
  }
  DoriQuestRoot* root = DoriQuestRoot::Find();
  if (root == nullptr) return false;
  if (slot.map < statsnames::kFirstVersusMap || slot.map >= statsnames::kFirstVersusMap + statsnames::kVersusMaps) {
    return false;
  }
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  const CGameTimer* timer = root->State().questTimer;
  VersusStatsRecord record;
  record.map = slot.map;
  record.level = slot.level;
  record.clearTime = timer != nullptr ? static_cast<int32_t>(timer->total) : 0;
  char name[statsnames::kNameSize];
  statsnames::VersusClearCountName(slot.map, name, sizeof name);
  // AddToStat returns the total after adding, so the record carries the new count, or just 1 when
  // the stat cannot be read.
  record.mapClearCount = AddToStat(name, 1);
  statsnames::VersusKillName(slot.map, name, sizeof name);
  record.mapKillTotal = AddToStat(name, slot.kills);
  // This sum comes after the map's own count was raised, so it includes the present win: a map
  // going from 3 to 4 and another at 2 give 6. A count that cannot be read adds nothing.
  for (int map = statsnames::kFirstVersusMap; map < statsnames::kFirstVersusMap + statsnames::kVersusMaps; ++map) {
    statsnames::VersusClearCountName(map, name, sizeof name);
    int32_t count = 0;
    if (stats != nullptr && stats->GetStat(name, &count)) record.totalClearCount += count;
  }
  versusPending_.push_back(record);
  if (stats != nullptr) stats->StoreStats();
  return true;
}

bool CMultiModeStatsSession::UploadPending() {
  if (versusPending_.empty()) return false;
  char name[statsnames::kNameSize];
  for (const VersusStatsRecord& record : versusPending_) {
    // The order must match the board indexes VersusBoardName takes, since one index picks both the
    // name and the score.
    const int32_t scores[statsnames::kVersusBoards] = {record.clearTime, record.level, record.mapClearCount,
                                                       record.mapKillTotal, record.totalClearCount};
    for (int board = 0; board < statsnames::kVersusBoards; ++board) {
      statsnames::VersusBoardName(board, record.map, name, sizeof name);
      // Each slot has its own allocation, so its address stays the same when versusSlots_ grows
      // while earlier lookups are still running.
      auto slot = std::make_unique<StatsUploadSlot>();
      if (slot->Find(this, name, StatsUploadSlot::kVersus, scores[board])) versusSlots_.push_back(std::move(slot));
    }
  }
  versusPending_.clear();
  return true;
}

bool CMultiModeStatsSession::IsBusy() {
  for (const std::unique_ptr<StatsUploadSlot>& slot : versusSlots_) {
    if (slot->IsPending()) return true;
  }
  return false;
}

bool CMultiModeStatsSession::Update() {
  if (IsBusy()) return false;
  if (state_ == kUploading) return FinishStep();
  return true;
}

bool CMultiModeStatsSession::FinishStep() {
  if (IsBusy()) return false;
  // The finished slots go before UploadPending adds new ones; clearing afterwards would destroy
  // the uploads just started.
  FreeVersusSlots();
  // A result that came in meanwhile is uploaded before the session goes:
  // deleting it now would drop those uploads unsent.
  if (UploadPending()) return false;
  state_ = kIdle;
  return true;
}

void CMultiModeStatsSession::FreeVersusSlots() { versusSlots_.clear(); }

Global::StatsSession* MakeVersusStatsSession() { return new CMultiModeStatsSession(); }
