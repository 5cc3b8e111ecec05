// The town's log entry: the message-log page of its own, run over the street until it closes.
#include "modes/dori/menu/GamePauseLog.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"

bool CDoriTown::OpenLog(const char* /*label*/, const char* /*argument*/) {
  if (root_ == nullptr) return false;
  root_->ScrollLogToNewest();
  logPage_ = std::make_unique<GamePauseLog>();
  logPage_->Build();
  root_->ClearMessageWindow();
  state_ = kStartLogView;
  return false;
}

bool CDoriTown::UpdateLogView() { return logPage_ == nullptr || logPage_->Update(); }

bool CDoriTown::EndLogView() {
  logPage_.reset();
  return true;
}
