// CAdHocInitializer: the matching scene of online versus play, which creates the session, joins a lobby and starts the hero mode's root once the local player has a slot.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CAdHocInitializer : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 26;
  static constexpr int kErrorSceneId = 45;
  static constexpr int kTitleSceneId = 10;
  static constexpr int kTitleReturn = 7;
  static constexpr int kFadeFrames = 15;
  enum State : int32_t { kMatching = 0, kGuestWaiting = 1, kHost = 2, kReady = 3, kStart = 4, kDone = 5 };

  CAdHocInitializer();
  ~CAdHocInitializer() override;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;

  int32_t CurrentState() const { return state_; }
  // The lines states 0-2 draw, for tests and the developer view: the matching
  // line, or with the developer tools the lobby view of states 1 and 2.
  // Returns how many lines went to out (each at most 63 characters).
  static constexpr int kMaxLines = 8;
  static constexpr int kLineBytes = 64;
  int DescribeScreen(char out[kMaxLines][kLineBytes], int y[kMaxLines]) const;
  // Whether the developer tools setting (HOURGLASS_DEVTOOLS=1) shows the lobby view.
  static bool LobbyViewEnabled();

 private:
  // The cancel key left the lobby and asked for the title.
  bool CancelPressed();
  // A lobby that could not start: the line, the error scene.
  bool CheckFailed(const char* line);
  int DescribeLobby(bool host, char out[kMaxLines][kLineBytes], int y[kMaxLines]) const;

  int32_t state_ = kMatching;
};
