// CLeaderboards: the leaderboards screen (scene 80): a window that shows one page worker at a time and swaps in the worker a page hands over.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqMimicry.h"

class CCscvTable;
class ILbWorker;
namespace compat::steam {
class ISteamUserStats;
}
class OperateExpl;

// Constructed (4) -> Init -> opening (0, eight frames) -> running (1) ->
// closing (2, eight frames) -> finished (3). It leaves running only once no
// worker is left: the worker ended, or the logged-off watch removed it.
// Hosts that embed it (the hero mode's menus) call Init, Update, Draw and
// IsFinished themselves and delete it; embedded, it leaves the layers alone.
class CLeaderboards : public CSeqMimicry {
 public:
  static constexpr int kSceneId = 80;
  static constexpr int kLayer = 3;
  static constexpr int kWindowSteps = 8;
  // Logged off this long (or longer) while browsing closes the screen.
  static constexpr uint32_t kLoggedOffLimitMs = 1000;
  // Message pages: logged off; in the world-map stage select, with its panel
  // state 1, or any other.
  static constexpr int kLoggedOffPage = 28;
  static constexpr int kStageSelectPanelPage = 71;
  static constexpr int kStageSelectOtherPage = 72;
  static constexpr int kWorldMapSceneId = 31;
  // The screen's title and guide.
  static constexpr int kTitleText = 6;
  static constexpr int kGuideKind = 27;
  static constexpr int kGuideKindHard = 28;
  static constexpr float kGuideValue = 5000.0f;
  // The window: system UI parts, full size, centre and depth.
  static constexpr int kWindowPart = 67;
  static constexpr int kClassicWindowPart = 49;
  static constexpr float kWindowWidth = 1184.0f;
  static constexpr float kWindowHeight = 544.0f;
  static constexpr float kWindowX = 640.0f;
  static constexpr float kWindowY = 320.0f;
  static constexpr float kWindowDepth = 8000.0f;

  enum State : int32_t { kOpening = 0, kRunning = 1, kClosing = 2, kFinished = 3, kConstructed = 4 };

  explicit CLeaderboards(bool embedded = false);
  // Exit, then the presence text saved by Init is set back.
  ~CLeaderboards() override;

  // The integer is the board id to open on; the text is not used.
  int Init(int boardId, const char* text) override;
  // Frees the workers, the guide and a stage list this screen loaded.
  int Exit() override;
  int Update() override;
  // The logged-off watch.
  int PostUpdate() override;
  int Draw() override;
  // The page's window-font texts (names, ranks, values), which must land on
  // top of the window and rows the frame's sprites draw; a host that embeds
  // the screen calls this after its own draw too.
  int PostDraw() override;
  bool IsFinished() override { return state_ >= kFinished; }
  bool IsNestedOpen() override { return false; }

  // What a page worker uses of its screen.
  // The stage list board titles come from; null when none could be had.
  CCscvTable* MapSettings() const { return mapSettings_; }
  // The screen's button guide; the workers change its kind.
  OperateExpl* Guide() const { return guide_.get(); }
  // Hands the screen the worker to show next; it is started once the screen
  // has dropped the current one. A later hand-over in the same frame replaces it.
  void SetPendingWorker(std::unique_ptr<ILbWorker> worker);
  // The title of a board selector (0-60 stages, 61 course 100, 62 course 101,
  // 63-72 versus maps 150-159): the name of its stage-list record, or null
  // when the list has none. Never reads past the list's end.
  const char* BoardTitle(int selector) const;
  static const char* FindBoardTitle(const CCscvTable* mapSettings, int selector);

  int32_t CurrentState() const { return state_; }
  int32_t WindowStep() const { return windowStep_; }
  bool IsEmbedded() const { return embedded_; }
  bool IsHard() const { return hard_; }
  ILbWorker* Worker() const { return worker_.get(); }
  ILbWorker* PendingWorker() const { return pending_.get(); }

 private:
  void TakeMapSettings();
  void StartFirstWorker(int boardId);
  void StartPendingWorker();
  void DrawWindow() const;

  bool embedded_;
  compat::steam::ISteamUserStats* userStats_;  // taken at construction
  std::unique_ptr<ILbWorker> worker_;
  std::unique_ptr<ILbWorker> pending_;
  CCscvTable* mapSettings_ = nullptr;
  std::unique_ptr<CCscvTable> ownMapSettings_;  // set when this screen loaded the list
  std::unique_ptr<OperateExpl> guide_;
  bool hard_ = false;
  bool presenceSaved_ = false;
  bool loggedOffSeen_ = false;
  uint32_t loggedOffSince_ = 0;
  int32_t state_ = kConstructed;
  int32_t windowStep_ = 0;
};
