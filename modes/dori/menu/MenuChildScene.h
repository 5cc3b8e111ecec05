// MenuChildScene: a scene a menu owns and drives inside itself (the options menu, the leaderboard browser), and the leaderboard row's logged-on notice that the menus share.
#pragma once

#include <memory>

#include "runtime/scene/CSeqMimicry.h"

class MenuChildScene {
 public:
  static constexpr int kOptionsScene = 90;
  static constexpr int kLeaderboardScene = 80;
  static constexpr int kLoggedOnNoticeScene = 105;
  static constexpr int kLoggedOnNoticeReason = 2;

  MenuChildScene() = default;
  // A running child gets its Exit before it goes.
  ~MenuChildScene();
  MenuChildScene(const MenuChildScene&) = delete;
  MenuChildScene& operator=(const MenuChildScene&) = delete;

  // Makes the scene in its embedded form and gives it its Init; false (and
  // nothing running) when the game has no such scene to embed.
  bool Open(int sceneId, int integer);
  // The leaderboard row: the stage's boards when the player is logged on
  // (true once they run), otherwise the logged-on notice.
  bool OpenLeaderboards(int stage, bool* noticePending);
  // One frame of the child: its Update, then its PostUpdate when asked. True
  // once it has finished (it is then gone), with its last Update's result.
  bool Step(bool postUpdate, int* lastResult = nullptr);
  void Draw() const;
  void Close();
  bool Running() const { return scene_ != nullptr; }
  CSeqMimicry* Scene() const { return scene_.get(); }

  static bool SteamLoggedOn();
  // The leaderboard row while logged off: the notice in layer 3 instead, and
  // the flag that asks for a second look.
  static void RequestLoggedOnNotice(bool* noticePending);
  // The second look, in the next update at rest on the leaderboard row: the
  // flag is cleared, and a player logged on by now gets the leaderboard
  // scene of the stage in layer 3 (true).
  static bool ReopenAfterNotice(bool* noticePending, bool onLeaderboardRow, int stage);

 private:
  std::unique_ptr<CSeqMimicry> scene_;
};
