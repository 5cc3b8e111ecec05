// The hero quest's stats session: its states, the pending stage results and their upload passes.
#include "steam/CSingleModeStatsSession.h"

#include <algorithm>

#include "compat/Clock.h"
#include "compat/steam/SteamApi.h"
#include "steam/HardDifficulty.h"
#include "steam/StatsNames.h"

namespace steam = compat::steam;

namespace {

// Moves finished stage records through a polled state machine that raises stats and posts
// leaderboard scores. Begin leads to ready, CloseRound to closed, and Commit starts an upload pass
// that ends in ready again; Stop leads back to idle. Those calls only request a step, and Update
// carries it out once IsBusy finds no slot pending. Records wait in pending_, and a pass gives
// each one a block of ten entries in slots_.
void StoreStats() {
  if (steam::ISteamUserStats* stats = steam::SteamUserStats()) stats->StoreStats();
}

}  // namespace

CSingleModeStatsSession::CSingleModeStatsSession() : startTick_(compat::timeGetTime()) {
  pending_.reserve(kMaxPending);
}

CSingleModeStatsSession::~CSingleModeStatsSession() = default;

bool CSingleModeStatsSession::Begin() {
  if (state_ != kIdle) return true;
  // Records posted while idle belong to this session's first pass.
  uploadedPass_ = 0;
  state_ = kStarting;
  return true;
}

bool CSingleModeStatsSession::CloseRound() {
  if (state_ != kReady) return false;
  state_ = kClosing;
  return true;
}

bool CSingleModeStatsSession::Commit() {
  if (state_ != kClosed) return false;
  // UploadPending skips records without a positive clear time and never marks them uploaded, so
  // DropProcessed would leave them in the list for good.
  std::erase_if(pending_, [](const tagStats& record) { return record.clearTime <= 0; });
  if (pending_.empty()) {
    state_ = kUploaded;
  } else {
    UploadPending();
  }
  return true;
}

// From ready or closed the stop takes two Update steps. In the other running states it needs force
// and jumps to the last step, yet Update still waits for pending slots before going idle.
bool CSingleModeStatsSession::Stop(bool force) {
  switch (state_) {
    case kIdle:
      return true;
    case kReady:
    case kClosed:
      state_ = kStopping;
      return true;
    case kStopping:
    case kStopping2:
      return false;
    default:
      if (!force) return false;
      state_ = kStopping2;
      return true;
  }
}

// Pending records survive a reset; only the slots, the state and the start tick are renewed.
void CSingleModeStatsSession::Reset() {
  ClearSlots();
  state_ = kIdle;
  startTick_ = compat::timeGetTime();
}

// Takes at most one step per call. False asks the caller to keep polling; true means a step was
// completed or there was none to take.
bool CSingleModeStatsSession::Update() {
  if (IsBusy()) return false;
  switch (state_) {
    case kStarting:
      state_ = kStarting2;
      return false;
    case kStarting2:
      state_ = kReady;
      return true;
    case kClosing:
      state_ = kClosed;
      return true;
    case kUploading:
      state_ = kUploaded;
      return false;
    case kUploaded:
      uploadedPass_ = 1;
      // Records beyond the pass limit stay for the next Commit: of seven without ghosts, five are
      // dropped here and two remain.
      DropProcessed();
      state_ = kReady;
      return true;
    case kStopping:
      state_ = kStopping2;
      return true;
    case kStopping2:
      BecomeIdle();
      return true;
    default:
      return true;
  }
}

bool CSingleModeStatsSession::IsActive() const { return state_ != kIdle; }

bool CSingleModeStatsSession::HasUploaded() const { return uploadedPass_ != 0; }

// This is more than a query: it also retries slots whose upload is waiting. It stops at the first
// pending slot, so later ones get their retry on a following call.
bool CSingleModeStatsSession::IsBusy() {
  for (StatsUploadSlot& slot : slots_) {
    if (slot.waiting != 0) slot.Upload();
    if (slot.IsPending()) return true;
  }
  return false;
}

void CSingleModeStatsSession::ClearSlots() {
  for (StatsUploadSlot& slot : slots_) slot.Clear();
}

bool CSingleModeStatsSession::UploadPending() {
  if (pending_.empty()) {
    state_ = kUploaded;
    StoreStats();
    return true;
  }
  const bool hard = IsHardDifficulty();
  int processed = 0;
  int ghosts = 0;
  char name[statsnames::kNameSize];
  for (tagStats& record : pending_) {
    if (record.clearTime <= 0 || record.uploaded != 0) continue;
    // The third record processed, with processed at 2, gets slots 20 to 29. Five records fill all
    // 50, so kRecordsPerPass must not grow without kSlots.
    StatsUploadSlot* slots = &slots_[kSlotsPerRecord * processed];
    ++processed;
    if (record.ghost != 0) ++ghosts;
    const int32_t bestScores[statsnames::kFirstCounter] = {record.clearTime, record.level, record.gold, record.steps};
    for (int board = 0; board < statsnames::kFirstCounter; ++board) {
      statsnames::StageBoardName(board, record.stage, hard, name, sizeof name);
      slots[board].Find(this, name, board, bestScores[board]);
    }
    // These are added to running totals, unlike the scores above, which are posted as they are. A
    // record at level 8 adds 7 to the last counter.
    const int32_t amounts[statsnames::kStageBoards - statsnames::kFirstCounter] = {1, record.hametsu, record.goldGiven,
                                                                                  record.level - 1};
    for (int board = statsnames::kFirstCounter; board < statsnames::kStageBoards; ++board) {
      statsnames::StageStatName(board, record.stage, hard, name, sizeof name);
      // The stat must be updated before the next call, which overwrites name with the board's
      // name.
      const int32_t total = AddToStat(name, amounts[board - statsnames::kFirstCounter]);
      statsnames::StageBoardName(board, record.stage, hard, name, sizeof name);
      slots[board].Find(this, name, board, total);
    }
    // Marked even if a Find failed, because the counters were already raised and another pass
    // would add the same amounts again.
    record.uploaded = 1;
    // Once a ghost record is among the first four, the pass ends at four; otherwise it ends at
    // five.
    if (processed == kRecordsPerPass || (ghosts > 0 && processed == kRecordsPerGhostPass)) break;
  }
  state_ = processed > 0 ? kUploading : kUploaded;
  StoreStats();
  return true;
}

void CSingleModeStatsSession::AddRecord(const tagStats& record) {
  while (pending_.size() >= kMaxPending) pending_.erase(pending_.begin());
  pending_.push_back(record);
  // The copy starts as not uploaded whatever the caller passed in, or the upload pass would skip
  // it.
  pending_.back().uploaded = 0;
}

void CSingleModeStatsSession::OnLeaderboardFound(StatsUploadSlot* slot, bool found,
                                                 compat::steam::SteamLeaderboard_t board) {
  // A failed lookup or a zero handle frees the slot, and its score is not posted.
  if (!found || board == 0) {
    slot->type = StatsUploadSlot::kFree;
    return;
  }
  slot->board = board;
  slot->Upload();
}

int32_t CSingleModeStatsSession::AddToStat(const char* stat, int32_t amount) {
  steam::ISteamUserStats* stats = steam::SteamUserStats();
  int32_t value = 0;
  // Without a readable old value nothing is written, so a stored total is not replaced by the bare
  // amount. A successful change is sent later by the caller's StoreStats.
  if (stats == nullptr || !stats->GetStat(stat, &value)) return amount;
  value += amount;
  stats->SetStat(stat, value);
  return value;
}

void CSingleModeStatsSession::DropProcessed() {
  std::erase_if(pending_, [](const tagStats& record) { return record.uploaded != 0; });
}

// Records not yet uploaded are kept and can go out in the next session.
void CSingleModeStatsSession::BecomeIdle() {
  DropProcessed();
  ClearSlots();
  state_ = kIdle;
  startTick_ = compat::timeGetTime();
}
