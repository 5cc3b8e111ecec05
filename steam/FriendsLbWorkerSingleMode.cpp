// FriendsLbWorkerSingleMode: which stage boards it keeps, where the ring leaves it, and the look of its eight panels.
#include "steam/FriendsLbWorkerSingleMode.h"

#include "steam/FriendsLbWorkerMultiMode.h"
#include "steam/FriendsLbWorkerRankedVictory.h"

namespace {

// Clear time, lowest level, highest gold, least steps, then the four counters.
constexpr FriendsLbPanels::BoardLook kSingleModeLooks[] = {
    {231, FriendsLbPanels::ValueKind::kTime},  {287, FriendsLbPanels::ValueKind::kLevel},
    {288, FriendsLbPanels::ValueKind::kCount}, {289, FriendsLbPanels::ValueKind::kSteps},
    {290, FriendsLbPanels::ValueKind::kCount}, {291, FriendsLbPanels::ValueKind::kCount},
    {292, FriendsLbPanels::ValueKind::kCount}, {293, FriendsLbPanels::ValueKind::kCount},
};
constexpr int32_t kSingleModePanelLevelRows = 2;

}  // namespace

FriendsLbWorkerSingleMode::FriendsLbWorkerSingleMode(CLeaderboards* screen, OperateExpl* guide)
    : FriendsLbPanels(screen, guide, static_cast<int32_t>(std::size(kSingleModeLooks)), kSingleModePanelLevelRows,
                      kSingleModeLooks) {
  header1_ = 1;
  header2_ = 0;
}

bool FriendsLbWorkerSingleMode::IsHardAvailable() const { return boardId_ != kCourseB && HardBoardsOpen(); }

void FriendsLbWorkerSingleMode::SetBoard(int32_t selector, int32_t hard) {
  empty_ = 1;
  aborted_ = 0;
  if (selector < 0) {
    auto next = std::make_unique<FriendsLbWorkerRankedVictory>(screen_, guide_);
    next->SetBoard(0, hard);
    HandOver(std::move(next));
    return;
  }
  if (selector > kSelectorCourseB) {
    auto next = std::make_unique<FriendsLbWorkerMultiMode>(screen_, guide_);
    next->SetBoardNormal(0);
    HandOver(std::move(next));
    return;
  }
  selector_ = selector;
  boardId_ = ChooseBoard(selector).boardId;
  // The page asks for what the caller asked for (the hero mode opens it on
  // its own difficulty); the label and the Z key follow the stored flag.
  LoadBoard(selector, boardId_, IsHardAvailable() ? hard : 0, hard);
}
