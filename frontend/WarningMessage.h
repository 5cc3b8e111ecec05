// WarningMessage: the modal message box on layer 4: a page of the page table over a dimmed screen, answered by a key into g_messageAnswer.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CDrawTex;
class LoadingScreen;
class OperateWarning;

class WarningMessage : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 108;
  static constexpr int kLayer = 4;
  static constexpr uint32_t kOwnerId = 254;
  static constexpr int kTextSlot = 13;
  static constexpr int kOpenFrames = 8;
  static constexpr float kBackdropDepth = 119999.0f;
  static constexpr float kWindowDepth = 120000.0f;
  static constexpr uint32_t kBackdropColour = 0x7F000000u;
  // The window style of the standard layout.
  static constexpr int kWindowFirstPart = 49;

  // The answers in g_messageAnswer.
  enum Answer : int32_t { kAnswerDecide = 0, kAnswerCancel = 1, kAnswerZ = 2, kAnswerS = 3, kAnswerNone = 4 };
  enum State : int32_t { kOpening = 0, kOpen = 1, kClosing = 2 };

  // Makes the backdrop drawable.
  WarningMessage();
  ~WarningMessage() override;

  // Sets the page up. A number without a row (below 0, above 78, 29) shows
  // nothing and closes at once with the answer "none".
  int Init(int requestInt, const char* requestText) override;
  // Clears text slots 9 to 13 and gives back the box's drawables.
  int Exit() override;
  int Update() override;
  int Draw() override;
  int PostDraw() override { return 0; }

  int32_t CurrentState() const { return state_; }
  int32_t OpenCount() const { return openCount_; }
  const char* Text() const { return text_; }
  int TextWidth() const { return textWidth_; }
  int TextHeight() const { return textHeight_; }
  bool AllowsDecide() const { return allowDecide_; }
  bool AllowsCancel() const { return allowCancel_; }
  bool AllowsS() const { return allowS_; }
  bool AllowsZ() const { return allowZ_; }
  const OperateWarning* Guide() const { return guide_.get(); }
  const LoadingScreen* Spinner() const { return spinner_.get(); }

 private:
  // The first allowed key pressed this frame: sets the answer, plays its sound; false when none.
  bool TakeAnswer();
  void LayOutText();

  int32_t state_ = kOpening;
  int32_t openCount_ = 0;
  int textWidth_ = 0;
  int textHeight_ = 0;
  char text_[256] = {};
  CDrawTex* backdrop_ = nullptr;
  bool allowDecide_ = false;
  bool allowCancel_ = false;
  bool allowZ_ = false;
  bool allowS_ = false;
  std::unique_ptr<OperateWarning> guide_;
  std::unique_ptr<LoadingScreen> spinner_;
};

// Closes the open message box without a key; the answer becomes "none" (4),
// so a caller waiting on the box never reads an older page's answer.
void CloseWarningMessage();
// Whether a close is pending (cleared when a page opens).
bool WarningCloseRequested();
