// The hero root's stats controller: commands run one at a time against the session's states.
#include "steam/CStatsSessionCtrl.h"

namespace {

// The controller state each command leads to once the session took it.
constexpr int32_t kStateAfter[] = {1, 2, 3, 4};

}  // namespace

CStatsSessionCtrl::CStatsSessionCtrl()
    : session_(std::make_unique<CSingleModeStatsSession>()), record_(std::make_unique<tagStats>()) {
  // Room for 16 commands is made up front, but it is not a limit: Push lets the vector grow past
  // it.
  commands_.reserve(16);
}

CStatsSessionCtrl::~CStatsSessionCtrl() {
  // Stops the session directly, because a queued kStop would need a later Update to run it.
  if (session_) session_->Stop(false);
}

void CStatsSessionCtrl::SetStage(int32_t stage) { record_->stage = stage; }
void CStatsSessionCtrl::SetClearTime(int32_t ms) { record_->clearTime = ms; }
int32_t CStatsSessionCtrl::GetClearTime() const { return record_ ? record_->clearTime : 0; }
void CStatsSessionCtrl::SetLevel(int32_t level) { record_->level = level; }
void CStatsSessionCtrl::AddGold(int32_t n) { record_->gold += n; }
void CStatsSessionCtrl::AddSteps(int32_t n) { record_->steps += n; }
void CStatsSessionCtrl::AddGivingGold(int32_t n) { record_->goldGiven += n; }
void CStatsSessionCtrl::AddHametsu() { record_->hametsu += 1; }
void CStatsSessionCtrl::SetGhostFlag(bool on) { record_->ghost = on ? 1 : 0; }
void CStatsSessionCtrl::ResetStats() { record_->Init(); }

void CStatsSessionCtrl::ResetKeepStage() {
  // Both values are copied out first because Init clears the record they live in.
  const int32_t stage = record_->stage;
  const int32_t hametsu = record_->hametsu;
  record_->Init();
  record_->stage = stage;
  record_->hametsu = hametsu;
}

bool CStatsSessionCtrl::HasUploaded() const { return !session_ || session_->HasUploaded(); }

void CStatsSessionCtrl::BeginSession() {
  if (session_ && session_->GetState() == CSingleModeStatsSession::kIdle) Push(kBegin);
  Push(kCloseRound);
}

void CStatsSessionCtrl::QueueUpload() {
  // An idle session gets the whole sequence kBegin, kCloseRound, kCommit, kStop; when each is
  // accepted, state_ goes through 1, 3, 4 and 2, with a return to 0 between them.
  if (session_ && session_->GetState() == CSingleModeStatsSession::kIdle) {
    Push(kBegin);
    Push(kCloseRound);
  }
  if (state_ == kStateAfter[kCloseRound]) {
    if (!commands_.empty()) commands_.erase(commands_.begin());
    state_ = 0;
  }
  Push(kCommit);
  Push(kStop);
}

void CStatsSessionCtrl::PostResult() {
  if (session_ && record_->clearTime > 0) session_->AddRecord(*record_);
}

void CStatsSessionCtrl::StopSession() {
  commands_.clear();
  state_ = 0;
  if (!session_ || session_->GetState() == CSingleModeStatsSession::kIdle) return;
  // A kReady session needs just kStop. In another non-idle state kCommit goes first, and once it
  // is accepted Update holds kStop back until the session is kReady.
  if (session_->GetState() != CSingleModeStatsSession::kReady) Push(kCommit);
  Push(kStop);
}

// From kReady the queue becomes kStop, kBegin; from kIdle it is kBegin alone. An accepted kStop
// makes Update wait for kIdle, so kBegin then meets a stopped session.
void CStatsSessionCtrl::RestartSession() {
  StopSession();
  Push(kBegin);
}

void CStatsSessionCtrl::DiscardPending() {
  if (session_) session_->DiscardPending();
}

// Needs a session: Update returns early without one. The result decides whether Update enters the
// command's waiting state.
bool CStatsSessionCtrl::Run(int32_t command) {
  switch (command) {
    case kBegin:
      return session_->Begin();
    case kStop:
      return session_->Stop(false);
    case kCloseRound:
      return session_->CloseRound();
    case kCommit:
      return session_->Commit();
    default:
      return false;
  }
}

bool CStatsSessionCtrl::Update() {
  if (!session_) return true;
  const int32_t sessionState = session_->GetState();
  // Running a command and waiting for its outcome take separate calls: a command accepted in call
  // N can reset state_ in call N+1 at the earliest, so the next command runs in call N+2 or later.
  switch (state_) {
    case 0:
      if (!commands_.empty()) {
        const int32_t command = commands_.front();
        if (Run(command) && command >= kBegin && command <= kCommit) state_ = kStateAfter[command];
        // The command leaves the queue even when the session refused it; state_ then stays 0 and
        // the next command runs in the following call, without a retry.
        commands_.erase(commands_.begin());
      }
      break;
    case 1:
    case 4:
      if (sessionState == CSingleModeStatsSession::kReady) {
        state_ = 0;
      } else if (sessionState == CSingleModeStatsSession::kIdle) {
        // The session fell back to kIdle instead of becoming ready, so the commands queued behind
        // this one are dropped with it.
        commands_.clear();
        state_ = 0;
      }
      break;
    case 2:
      // Here kIdle is the expected end, so the queue is kept and a kBegin behind the stop can
      // still run.
      if (sessionState == CSingleModeStatsSession::kIdle) state_ = 0;
      break;
    case 3:
      if (sessionState == CSingleModeStatsSession::kClosed) {
        state_ = 0;
      } else if (sessionState == CSingleModeStatsSession::kIdle) {
        commands_.clear();
        state_ = 0;
      }
      break;
    default:
      state_ = 0;
      break;
  }
  return session_->Update();
}
