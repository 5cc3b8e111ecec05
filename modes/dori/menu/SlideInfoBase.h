// SlideInfoBase: the open/close clock, size and shared menu input of the hero mode's slide-in panels.
#pragma once

#include <cstdint>

class SlideInfoBase {
 public:
  enum SlideState : int32_t { kOpening = 0, kClosing = 1, kOpen = 2 };
  static constexpr int32_t kFrameCount = 8;
  static constexpr float kCentreX = 640.0f;
  static constexpr float kCentreY = 360.0f;
  static constexpr float kRowStep = 48.0f;
  static constexpr float kBackdropDepth = 3999.0f;
  // The system window part set every panel draws with.
  static constexpr int kWindowFirstPart = 49;

  SlideInfoBase() = default;
  virtual ~SlideInfoBase();
  SlideInfoBase(const SlideInfoBase&) = delete;
  SlideInfoBase& operator=(const SlideInfoBase&) = delete;

  // Advances a pending wait; true when none is pending or the one running has
  // just passed the frame count (it then clears itself).
  virtual bool StepWait();

  // Opening leaves the cursor alone: each panel says whether it resets it.
  void BeginOpening();
  void BeginClosing();

  // One update of the animation protocol in the opening and closing states.
  enum class Step { kMoving, kOpened, kClosed, kAtRest };
  Step Animate();

  // The drawn size of a centred window for the running animation.
  int32_t DrawnWidth() const { return Scaled(width); }
  int32_t DrawnHeight() const { return Scaled(height); }
  // The running animation's share of a full value: c x v / f while opening,
  // v - c x v / f while closing, v at rest.
  int32_t Scaled(int32_t full) const;

  // The menus' darkening backdrop, drawn first under them.
  void DrawBackdrop() const;

  // The menu keys of this frame: up and down with key repeat (the vertical
  // stick counts), decide, cancel and the pause key on their first frame.
  struct MenuKeys {
    bool up = false;
    bool down = false;
    bool decide = false;
    bool cancel = false;
    bool pause = false;
  };
  static MenuKeys ReadMenuKeys();
  // Up wins over down; both wrap. Plays the cursor sound on a move.
  static bool MoveCursor(int32_t* cursor, int32_t rows, const MenuKeys& keys);
  // A full-screen page of another part of the game covers the menus, which
  // then take no input.
  static bool OverlayShowing();
  // The menus' text colours (selected / other rows).
  static uint32_t MenuRowColour(bool selected) { return selected ? 0xFFE5E5E5u : 0xFF666666u; }
  static uint32_t PanelRowColour(bool selected) { return selected ? 0xFFFFFFFFu : 0xFF7F7F7Fu; }
  // The margin a row's text needs beside it when the rows decide the width.
  static int32_t TextMargin();

  int32_t pendingWait = 0;
  int32_t slideState = kClosing;
  int32_t frameCount = kFrameCount;
  int32_t frameCounter = 0;
  int32_t width = 0;
  int32_t height = 0;
};
