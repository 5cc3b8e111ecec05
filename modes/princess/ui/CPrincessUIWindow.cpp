// The princess windows: opening their designs, the design callback's life cycle, the choice cursor and the answer keys.
#include "modes/princess/ui/CPrincessUIWindow.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "modes/princess/ui/CPrincessUICtr.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "runtime/ui/design/UIInstance.h"

namespace {

// The windows holding a design, by the handle their design's callback
// carries: a design outliving its window finds nothing.
std::unordered_map<int32_t, CPrincessUIWindow*>& PrincessWindowHandles() {
  // The table is built on first use, so it does not depend on the order in which static objects
  // are initialised.
  static std::unordered_map<int32_t, CPrincessUIWindow*> handles;
  return handles;
}

int32_t NextPrincessWindowHandle() {
  // Handles start at 1, as 0 means "no handle" in handle_.
  static int32_t last = 0;
  auto& handles = PrincessWindowHandles();
  do {
    // The largest value is tested before adding, since signed overflow is undefined. After
    // wrapping, the loop skips handles still held by living windows.
    last = last == INT32_MAX ? 1 : last + 1;
  } while (handles.count(last) != 0);
  return last;
}

CPrincessUIWindow::SoundSink gPrincessWindowSoundSink = nullptr;

bool PrincessWindowKeyPressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

// The key repeat: the first press, then after 20 frames every 5; the stick too.
bool PrincessWindowKeyFires(int key) { return CWin32Input::Instance().GetButton(key, true, true) < kKeyReleased; }

}  // namespace

CPrincessUIWindow::CPrincessUIWindow(CPrincessUICtr* owner, const char* design)
    : name_(design != nullptr ? design : kNullDesign), owner_(owner) {
  // This must be read before the open call below, after which the design is up in either case and
  // the two could not be told apart.
  const bool wasOpen = !IsUIWindowClosed(name_.c_str());
  root_ = OpenUIWindowEx(&CPrincessUIWindow::DesignCallback, name_.c_str(), owner_);
  // After a failed open, root_ stays null and handle_ stays 0. The other methods test for these,
  // so the window does nothing instead of failing.
  if (root_ == nullptr) return;
  handle_ = NextPrincessWindowHandle();
  PrincessWindowHandles()[handle_] = this;
  // The handle did not exist when the design was opened, so the handler is set again to carry it.
  // The table entry is made first, so that a message with this handle finds its window.
  SetUIWindowHandler(name_.c_str(), &CPrincessUIWindow::DesignCallback, handle_, owner_);
  // A design still up (its last window just closed it, or another window
  // holds it) starts again for this window: a close asked this frame is
  // called off and the window gets its first frame.
  if (wasOpen) SetUIWindowMessage(name_.c_str(), kUIMessageOpen);
}

CPrincessUIWindow::~CPrincessUIWindow() {
  // A null root means the design was never opened or has already been let go. Closing by name then
  // could hit a design that another window has since taken over.
  if (root_ == nullptr) return;
  // Detaching before the close keeps the callback from reaching a window that is being destroyed.
  Detach();
  CloseUIWindow(name_.c_str());
}

// Removes the table entry and clears the root together, so IsOpen and FromHandle agree. A second
// call does no harm, because the handle is 0 by then.
void CPrincessUIWindow::Detach() {
  if (handle_ != 0) PrincessWindowHandles().erase(handle_);
  handle_ = 0;
  root_ = nullptr;
}

void CPrincessUIWindow::MarkClosed() { Detach(); }

void CPrincessUIWindow::CloseDesign() {
  if (root_ == nullptr) return;
  Detach();
  CloseUIWindow(name_.c_str());
}

void CPrincessUIWindow::SetText(const char* node, const char* text) {
  if (root_ == nullptr || node == nullptr) return;
  SetUIFontText(root_, text, node);
}

CPrincessUIWindow* CPrincessUIWindow::FromHandle(int32_t handle) {
  auto& handles = PrincessWindowHandles();
  const auto found = handles.find(handle);
  return found != handles.end() ? found->second : nullptr;
}

int CPrincessUIWindow::DesignCallback(int message, int32_t argument, CSeqSkeleton*, CBaseUI*) {
  // The window is looked up by number and not through a stored pointer, so a late message for a
  // deleted window ends here.
  CPrincessUIWindow* window = FromHandle(argument);
  if (window == nullptr) return 0;
  switch (message) {
    case kUIMessageOpen:
      window->Open();
      break;
    case kUIMessageRunning:
      // An answer inside Update may delete the window, so the pointer is not used again after this
      // call.
      window->Update();
      break;
    case kUIMessageClose:
      window->Close();
      // Close may have deleted the window; look it up again.
      if (CPrincessUIWindow* still = FromHandle(argument); still != nullptr) still->Detach();
      break;
    default:
      break;
  }
  return 0;
}

void CPrincessUIWindow::SetSoundSink(SoundSink sink) { gPrincessWindowSoundSink = sink; }

void CPrincessUIWindow::PlaySound(int32_t number) {
  if (number < 0) return;
  if (gPrincessWindowSoundSink != nullptr) {
    gPrincessWindowSoundSink(number);
  } else {
    PlaySE(number);
  }
}

// The order decides when several keys are pressed in the same frame: start wins over cancel, and
// cancel over decide. Only one answer is given per frame.
CPrincessUIWindow::AnswerKey CPrincessUIWindow::PressedAnswerKey() {
  if (PrincessWindowKeyPressed(logical_key::kPause)) return AnswerKey::kThird;
  if (PrincessWindowKeyPressed(logical_key::kCancel)) return AnswerKey::kCancel;
  if (PrincessWindowKeyPressed(logical_key::kDecide)) return AnswerKey::kDecide;
  return AnswerKey::kNone;
}

void CPrincessUIWindow::Answer(AnswerKey key, const std::function<bool(AnswerKey)>& ask) {
  if (key == AnswerKey::kNone) return;
  // Both sounds are overwritten for each answered key, so values set from outside beforehand do
  // not last.
  sounds[kRefusedSound] = princess_window::kSoundRefused;
  sounds[kAcceptedSound] = key == AnswerKey::kThird    ? princess_window::kSoundStart
                           : key == AnswerKey::kCancel ? princess_window::kSoundCancel
                                                       : princess_window::kSoundDecide;
  // Copied to locals because asking may delete the window. A callback that changes the sounds
  // therefore has no effect on the current key.
  const int32_t refused = sounds[kRefusedSound];
  const int32_t accepted = sounds[kAcceptedSound];
  const bool answer = ask(key);
  // PlaySound is static and gets a local value, so this works even when the window is gone.
  PlaySound(answer ? accepted : refused);
}

// --- The choice ---

CPrincessUIDialog::CPrincessUIDialog(const char* design, int32_t startColumn, CPrincessUICtr* owner,
                                     DecideFn decide, KeyFn cancel, KeyFn third)
    : CPrincessUIWindow(owner, design),
      column_(startColumn),
      decide_(std::move(decide)),
      cancel_(std::move(cancel)),
      third_(std::move(third)) {
  // The base constructor has already opened the design, so Root() is set if that succeeded. The
  // node may be null when the column isn't found; Update then answers -1 as its value.
  columnNode_ = FindPrincessColumn(Root(), column_);
  MovePrincessCursor(Root(), columnNode_);
  TintCursor();
}

void CPrincessUIDialog::TintCursor() { TintPrincessCursor(Root(), column_); }

// Calling an empty std::function would throw, so it is tested first; the false makes the key count
// as refused.
bool CPrincessUIDialog::Decide(int32_t value) { return decide_ ? decide_(*this, value) : false; }
bool CPrincessUIDialog::Cancel() { return cancel_ ? cancel_(*this) : false; }
bool CPrincessUIDialog::ThirdKey() { return third_ ? third_(*this) : false; }

void CPrincessUIDialog::StepCursor(int32_t delta, int32_t fromNone) {
  if (column_ < 0) column_ = fromNone;
  // A caller's start column may be anything: no step past the largest.
  const bool room = delta < 0 || column_ < INT32_MAX;
  // When there is no room the sum is not formed at all, which avoids signed overflow at INT32_MAX.
  const int32_t next = room ? column_ + delta : column_;
  // The cursor does not wrap. Up from column 0 gives -1 and finds no node, and down from the last
  // column finds none either, so it stays put without a sound.
  CBaseUI* node = room && next >= 0 ? FindPrincessColumn(Root(), next) : nullptr;
  if (node != nullptr) {
    column_ = next;
    columnNode_ = node;
    MovePrincessCursor(Root(), node);
    PlaySound(cursorSound);
  }
  TintCursor();
}

void CPrincessUIDialog::Update() {
  // Keys are read only while the design is held and the input is accepting, so nothing is answered
  // after a close.
  if (Root() == nullptr || !CWin32Input::Instance().Accepting()) return;
  const AnswerKey key = PressedAnswerKey();
  if (key != AnswerKey::kNone) {
    // The value is taken before asking and captured by copy, so it is fixed before a callback can
    // change or delete the dialog.
    const int32_t value = columnNode_ != nullptr ? columnNode_->Record()->workNum : -1;
    Answer(key, [this, value](AnswerKey asked) {
      if (asked == AnswerKey::kThird) return ThirdKey();
      if (asked == AnswerKey::kCancel) return Cancel();
      return Decide(value);
    });
    // The dialog may no longer exist here, so the cursor keys must not be handled in the same
    // frame as an answer.
    return;
  }
  // Up from no answer lands on column 0, down on column 1.
  if (PrincessWindowKeyFires(logical_key::kUp)) StepCursor(-1, 1);
  // Up and down are tested separately. If both fire in one frame from column 1, the cursor goes to
  // 0 and back to 1.
  if (PrincessWindowKeyFires(logical_key::kDown)) StepCursor(+1, 0);
}

// --- The keys-only window ---

CPrincessUIMsg::CPrincessUIMsg(CPrincessUICtr* owner, const char* design, KeyFn decide, KeyFn cancel, KeyFn third)
    : CPrincessUIWindow(owner, design),
      decide_(std::move(decide)),
      cancel_(std::move(cancel)),
      third_(std::move(third)) {}

// Unlike the dialog's Decide, no value is passed, as this window has no column to take one from.
bool CPrincessUIMsg::Decide() { return decide_ ? decide_(*this) : false; }
bool CPrincessUIMsg::Cancel() { return cancel_ ? cancel_(*this) : false; }
bool CPrincessUIMsg::ThirdKey() { return third_ ? third_(*this) : false; }

void CPrincessUIMsg::Update() {
  if (Root() == nullptr || !CWin32Input::Instance().Accepting()) return;
  // With no key pressed, Answer returns before touching the sounds or asking. It must stay the
  // last step, since the callback may delete this window.
  Answer(PressedAnswerKey(), [this](AnswerKey asked) {
    if (asked == AnswerKey::kThird) return ThirdKey();
    if (asked == AnswerKey::kCancel) return Cancel();
    return Decide();
  });
}
