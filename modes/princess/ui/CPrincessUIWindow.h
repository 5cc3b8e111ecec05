// CPrincessUIWindow: a princess window on one UI design, driven by the design's callback; CPrincessUIDialog (a column choice with a cursor) and CPrincessUIMsg (keys only) on top of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modes/princess/ui/CPrincessUI.h"
#include "modes/princess/ui/PrincessWindowNodes.h"

class CBaseUI;
class CPrincessUICtr;
class CSeqSkeleton;

// A window opens its design when made. While the design runs, the design's
// callback calls Open (its first frame), Update (every frame) and Close (the
// frame the design closes, after which the window holds no design). The window
// itself belongs to whoever made it, usually its scene's current window
// (CPrincessUICtr::SetWindow); deleting it closes a design still open.
class CPrincessUIWindow : public CPrincessUI {
 public:
  static constexpr const char* kNullDesign = "PrincessNull";
  static constexpr int32_t kNoSound = -1;
  // Which of the two sounds a key's answer plays.
  static constexpr int kRefusedSound = 0;
  static constexpr int kAcceptedSound = 1;

  // Opens the design (null: "PrincessNull"); a design that cannot be opened
  // leaves the window without one: never updated, closing it does nothing.
  CPrincessUIWindow(CPrincessUICtr* owner, const char* design);
  ~CPrincessUIWindow() override;
  CPrincessUIWindow(const CPrincessUIWindow&) = delete;
  CPrincessUIWindow& operator=(const CPrincessUIWindow&) = delete;

  bool IsOpen() const override { return root_ != nullptr; }
  // Forgets the design and stops its callbacks reaching the window; the design
  // stays up until closed by name.
  void MarkClosed() override;
  const char* DesignName() const override { return name_.c_str(); }

  virtual void Open() {}
  virtual void Update() {}
  virtual void Close() {}

  // Copies the text (at most 127 characters) into the design's font node of
  // that name; nothing without a design or such a node.
  void SetText(const char* node, const char* text);
  // Forgets the design and closes it by name.
  void CloseDesign();

  CBaseUI* Root() const { return root_; }
  CPrincessUICtr* Owner() const { return owner_; }

  // The sound a refused (index 0) or accepted (index 1) key plays; negative: none.
  int32_t sounds[2] = {kNoSound, kNoSound};

  // The callback every princess window's design runs with: message 1 Open, 2
  // Update, 3 Close and the window lets the design go. The argument names the
  // window; one that is gone is ignored.
  static int DesignCallback(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* root);
  // The window an argument names while it holds its design, else null.
  static CPrincessUIWindow* FromHandle(int32_t handle);

  // Where the windows' sound effects go; null (the default) plays them. A
  // negative number is never passed on.
  using SoundSink = void (*)(int32_t number);
  static void SetSoundSink(SoundSink sink);
  static void PlaySound(int32_t number);

 protected:
  // The answer keys, in the order they are looked at.
  enum class AnswerKey { kNone, kThird, kCancel, kDecide };
  // The first of start, cancel and decide pressed this frame (none while the
  // console is open or the input is held elsewhere).
  static AnswerKey PressedAnswerKey();
  // Sets the key's sounds, asks, and plays the refused or accepted sound. The
  // answer may delete the window (a callback replacing its scene's window):
  // nothing of it is touched after asking.
  void Answer(AnswerKey key, const std::function<bool(AnswerKey)>& ask);

 private:
  void Detach();

  std::string name_;
  CBaseUI* root_ = nullptr;
  CPrincessUICtr* owner_ = nullptr;
  int32_t handle_ = 0;
};

// A vertical choice: the cursor over "Column00".. (start column -1: over
// "NULL", grey), moved by up and down with the key repeat, and three keys.
// Decide answers the chosen column node's work number (-1 without one).
class CPrincessUIDialog : public CPrincessUIWindow {
 public:
  // The answers; false keeps the dialog as it is (the refused sound plays).
  using DecideFn = std::function<bool(CPrincessUIDialog& dialog, int32_t value)>;
  using KeyFn = std::function<bool(CPrincessUIDialog& dialog)>;
  static constexpr int32_t kCursorSound = 1;

  CPrincessUIDialog(const char* design, int32_t startColumn, CPrincessUICtr* owner, DecideFn decide,
                    KeyFn cancel = nullptr, KeyFn third = nullptr);

  // One frame of keys: start (third key), cancel, decide, else the cursor.
  void Update() override;
  // Each asks its callback; a missing one answers false.
  virtual bool Decide(int32_t value);
  virtual bool Cancel();
  virtual bool ThirdKey();
  void TintCursor();

  int32_t Column() const { return column_; }
  CBaseUI* ColumnNode() const { return columnNode_; }
  // The sound a cursor move plays; negative: none.
  int32_t cursorSound = kCursorSound;

 private:
  // One step of the cursor by delta (-1 up, +1 down) from a column that
  // starts at `fromNone` when nothing is chosen.
  void StepCursor(int32_t delta, int32_t fromNone);

  int32_t column_ = -1;
  CBaseUI* columnNode_ = nullptr;
  DecideFn decide_;
  KeyFn cancel_;
  KeyFn third_;
};

// A window answering three keys without a cursor: start (third key), cancel, decide.
class CPrincessUIMsg : public CPrincessUIWindow {
 public:
  using KeyFn = std::function<bool(CPrincessUIMsg& window)>;
  static constexpr const char* kStageDetailDesign = "PrincessStageDetail";

  CPrincessUIMsg(CPrincessUICtr* owner, const char* design, KeyFn decide, KeyFn cancel = nullptr,
                 KeyFn third = nullptr);

  void Update() override;
  virtual bool Decide();
  virtual bool Cancel();
  virtual bool ThirdKey();

 private:
  KeyFn decide_;
  KeyFn cancel_;
  KeyFn third_;
};

// The sounds the windows' keys play: any refused answer, then each key's
// accepted one.
namespace princess_window {
inline constexpr int32_t kSoundRefused = 3;
inline constexpr int32_t kSoundDecide = 0;
inline constexpr int32_t kSoundCancel = 2;
inline constexpr int32_t kSoundStart = 4;
}  // namespace princess_window
