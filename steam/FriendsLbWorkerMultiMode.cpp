// FriendsLbWorkerMultiMode: which versus maps it keeps, where the ring leaves it, and the look of its four panels.
#include "steam/FriendsLbWorkerMultiMode.h"

#include "steam/FriendsLbWorkerRankedVictory.h"
#include "steam/FriendsLbWorkerSingleMode.h"

namespace {

// Clear time, victories, level, player kills.
constexpr FriendsLbPanels::BoardLook kMultiModeLooks[] = {
    {231, FriendsLbPanels::ValueKind::kTime},
    {333, FriendsLbPanels::ValueKind::kCount},
    {269, FriendsLbPanels::ValueKind::kLevel},
    {334, FriendsLbPanels::ValueKind::kCount},
};
constexpr int32_t kMultiModePanelLevelRows = 4;

}  // namespace

// The looks array has static storage, so the pointer kept by the base class stays valid. Its size
// sets the board count, here four boards on two pair pages.
FriendsLbWorkerMultiMode::FriendsLbWorkerMultiMode(CLeaderboards* screen, OperateExpl* guide)
    : FriendsLbPanels(screen, guide, static_cast<int32_t>(std::size(kMultiModeLooks)), kMultiModePanelLevelRows,
                      kMultiModeLooks) {
  header1_ = 0;
  header2_ = 1;
}

void FriendsLbWorkerMultiMode::SetBoard(int32_t mapIndex, int32_t hard) {
  // Set ahead of LoadBoard, whose refused request relies on the page already counting as empty.
  empty_ = 1;
  aborted_ = 0;
  if (mapIndex < 0) {
    auto next = std::make_unique<FriendsLbWorkerSingleMode>(screen_, guide_);
    next->SetBoardNormal(kSelectorCourseB);
    HandOver(std::move(next));
    return;
  }
  if (mapIndex >= kMaps) {
    auto next = std::make_unique<FriendsLbWorkerRankedVictory>(screen_, guide_);
    next->SetBoard(0, hard);
    HandOver(std::move(next));
    return;
  }
  // Both difficulty arguments are 0, so hard matters only when it is handed on to the ranked
  // victories.
  LoadBoard(mapIndex, kFirstMap + mapIndex, 0, 0);
}
