// CGeneralWindow: the base of the pop-up windows that grow open from the screen centre and shrink closed again.
#pragma once

class CGeneralWindow {
 public:
  enum State : int { kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3 };
  static constexpr int kGrowFrames = 8;
  static constexpr float kCentreX = 640.0f;
  static constexpr float kCentreY = 360.0f;

  // The menu keys of a frame: up and down with key repeat (after 20 frames,
  // then every 5), decide and cancel on their first frame only.
  struct Keys {
    bool up = false;
    bool down = false;
    bool decide = false;
    bool cancel = false;
  };
  static Keys ReadKeys();
  // A logical key pressed, or a repeat tick while it is held.
  static bool Repeated(int logicalKey);
  // The double right-pointing angle bracket the menus point with.
  static constexpr const char* kCursorMark = "\x81\xE2";
  // The left edge that centres a text slot on the screen.
  static float CentredTextX(int slot);

  // From nothing towards the full size, at that depth.
  void StartOpening(float windowDepth);
  void StartClosing();
  // One frame of growing or shrinking; nothing once open or closed.
  void Advance();

  bool IsOpen() const { return state == kOpen; }
  bool IsClosed() const { return state == kClosed; }
  // Opening or open: the window takes input.
  bool IsShowing() const { return state == kOpening || state == kOpen; }
  // How far open, 0 (nothing) to 1 (full size).
  float Openness() const;
  // The current rectangle, centred on the screen.
  float Left() const { return kCentreX - width / 2.0f; }
  float Top() const { return kCentreY - height / 2.0f; }

  int state = kClosed;
  int frame = 0;
  int frameCount = kGrowFrames;
  float width = 0.0f;
  float height = 0.0f;
  float depth = 0.0f;
  float fullWidth = 0.0f;
  float fullHeight = 0.0f;
  int cursor = 0;

 protected:
  // Windows are owned through their own classes.
  CGeneralWindow() = default;
  ~CGeneralWindow() = default;

 private:
  void SizeTo(float openness);
};
