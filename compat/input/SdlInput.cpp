// SDL input: key events to virtual keys, focus, and SDL game controllers read as the pad record.
#include "compat/input/SdlInput.h"

#include <utility>

#include "compat/Log.h"
#include "compat/input/VirtualKeys.h"
#include "compat/win32/EventPump.h"
#include "compat/win32/Window.h"

#if HG_HAVE_MEDIA
#include <SDL.h>
#endif

namespace compat::input {

#if HG_HAVE_MEDIA
namespace {

// Keyboard and text input are pushed in while controllers are pulled. The constructor registers a
// listener with the event pump, and OnEvent turns each SDL event into key bytes or typed text that
// the getters read later. Controllers bypass that path: SdlPad asks SDL for the current state,
// fills a GamepadSnapshot and hands it to MapGamepad. The test helpers feed both paths from the
// SDL side, through pushed events and a virtual joystick. Without the media libraries, the second
// half supplies the same methods with fixed answers.
constexpr std::pair<SDL_Keycode, int> kSpecialKeys[] = {
    {SDLK_BACKSPACE, kVkBack},       {SDLK_TAB, kVkTab},
    {SDLK_RETURN, kVkReturn},        {SDLK_KP_ENTER, kVkReturn},
    {SDLK_LSHIFT, kVkLeftShift},     {SDLK_RSHIFT, kVkRightShift},
    {SDLK_LCTRL, kVkLeftControl},    {SDLK_RCTRL, kVkRightControl},
    {SDLK_LALT, kVkLeftMenu},        {SDLK_RALT, kVkRightMenu},
    {SDLK_PAUSE, kVkPause},          {SDLK_CAPSLOCK, kVkCapital},
    {SDLK_ESCAPE, kVkEscape},        {SDLK_SPACE, kVkSpace},
    {SDLK_PAGEUP, kVkPrior},         {SDLK_PAGEDOWN, kVkNext},
    {SDLK_END, kVkEnd},              {SDLK_HOME, kVkHome},
    {SDLK_LEFT, kVkLeft},            {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},          {SDLK_DOWN, kVkDown},
    {SDLK_INSERT, kVkInsert},        {SDLK_DELETE, kVkDelete},
    {SDLK_KP_0, kVkNumpad0},         {SDLK_KP_1, kVkNumpad0 + 1},
    {SDLK_KP_2, kVkNumpad0 + 2},     {SDLK_KP_3, kVkNumpad0 + 3},
    {SDLK_KP_4, kVkNumpad0 + 4},     {SDLK_KP_5, kVkNumpad0 + 5},
    {SDLK_KP_6, kVkNumpad0 + 6},     {SDLK_KP_7, kVkNumpad0 + 7},
    {SDLK_KP_8, kVkNumpad0 + 8},     {SDLK_KP_9, kVkNumpad0 + 9},
    {SDLK_KP_MULTIPLY, kVkMultiply}, {SDLK_KP_PLUS, kVkAdd},
    {SDLK_KP_MINUS, kVkSubtract},    {SDLK_KP_PERIOD, kVkDecimal},
    {SDLK_KP_DIVIDE, kVkDivide},     {SDLK_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SCROLLLOCK, kVkScroll},    {SDLK_SEMICOLON, kVkOemSemicolon},
    {SDLK_EQUALS, kVkOemPlus},       {SDLK_COMMA, kVkOemComma},
    {SDLK_MINUS, kVkOemMinus},       {SDLK_PERIOD, kVkOemPeriod},
    {SDLK_SLASH, kVkOemSlash},       {SDLK_BACKQUOTE, kVkOemBackquote},
    {SDLK_LEFTBRACKET, kVkOemOpenBracket}, {SDLK_BACKSLASH, kVkOemBackslash},
    {SDLK_RIGHTBRACKET, kVkOemCloseBracket}, {SDLK_QUOTE, kVkOemQuote},
};

// VirtualKeyFromSdlKey and its inverse use the index as the offset from kVkF1, so the keys must
// stay in order without gaps.
constexpr SDL_Keycode kFunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                         SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

// The generic key that a left or right modifier also sets.
int GenericKey(int virtualKey) {
  // Zero means the key has no generic partner, and OnEvent then sets one key byte instead of two.
  switch (virtualKey) {
    case kVkLeftShift:
    case kVkRightShift:
      return kVkShift;
    case kVkLeftControl:
    case kVkRightControl:
      return kVkControl;
    case kVkLeftMenu:
    case kVkRightMenu:
      return kVkMenu;
    default:
      return 0;
  }
}

// Read in both directions: GetState copies SDL buttons into the snapshot, and
// SetVirtualPadForTests copies a snapshot out to the virtual joystick. A button missing here would
// stay released in the snapshot.
constexpr std::pair<SDL_GameControllerButton, GamepadSnapshot::Button> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadSnapshot::kA},
    {SDL_CONTROLLER_BUTTON_B, GamepadSnapshot::kB},
    {SDL_CONTROLLER_BUTTON_X, GamepadSnapshot::kX},
    {SDL_CONTROLLER_BUTTON_Y, GamepadSnapshot::kY},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadSnapshot::kBack},
    {SDL_CONTROLLER_BUTTON_GUIDE, GamepadSnapshot::kGuide},
    {SDL_CONTROLLER_BUTTON_START, GamepadSnapshot::kStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadSnapshot::kLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadSnapshot::kRightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadSnapshot::kLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadSnapshot::kRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadSnapshot::kDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadSnapshot::kDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadSnapshot::kDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadSnapshot::kDpadRight},
};

constexpr std::pair<SDL_GameControllerAxis, GamepadSnapshot::Axis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadSnapshot::kLeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadSnapshot::kLeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadSnapshot::kRightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadSnapshot::kRightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadSnapshot::kTriggerLeft},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadSnapshot::kTriggerRight},
};

// The first attached joystick that SDL knows as a game controller.
SDL_GameController* OpenFirstGameController() {
  // A controller that fails to open is passed over, so a later one can still be used. SDL reports
  // an error as a negative count, which ends the loop at once.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_IsGameController(index)) {
      if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
        return controller;
      }
    }
  }
  return nullptr;
}

// Owns the SDL controller handle and closes it on destruction. The handle may become null after an
// unplug while the device object lives on, so layout and range survive until Acquire finds another
// pad.
class SdlPad final : public PadDevice {
 public:
  explicit SdlPad(SDL_GameController* controller) : controller_(controller) {}
  ~SdlPad() override { Close(); }

  Result SetDataFormat() override { return kOk; }
  Result SetCooperativeLevel() override { return kOk; }
  Result SetAxisRange(int32_t min, int32_t max) override {
    // An empty or reversed range is refused and the previous one stays in force.
    if (min >= max) {
      return kErrFail;
    }
    range_ = AxisRange{min, max};
    return kOk;
  }
  void SetLayout(int layout) override { layout_ = layout; }

  Result Poll() override {
    // SDL refreshes controller state only when updated. Doing it first lets the attachment check
    // below see a fresh unplug, and GetState then reads the values gathered here.
    SDL_GameControllerUpdate();
    if (controller_ == nullptr || !SDL_GameControllerGetAttached(controller_)) {
      // Dropping the handle also drops the acquisition, so polls keep answering kErrUnplugged
      // until Acquire has opened a pad.
      Close();
      return kErrUnplugged;
    }
    return acquired_ ? kOk : kErrNotAcquired;
  }

  Result Acquire() override {
    if (controller_ == nullptr || !SDL_GameControllerGetAttached(controller_)) {
      // The pad was pulled out: take over the first pad attached now.
      Close();
      // Any attached controller will do, not just the one that was lost. If none opens, the handle
      // stays null and the next Acquire searches again.
      controller_ = OpenFirstGameController();
      if (controller_ == nullptr) {
        return kErrUnplugged;
      }
    }
    acquired_ = true;
    return kOk;
  }

  Result GetState(JoyState* state) override {
    // An unplugged pad is only reported here; closing the handle is left to Poll, Acquire or the
    // destructor.
    if (controller_ == nullptr || !SDL_GameControllerGetAttached(controller_)) {
      return kErrUnplugged;
    }
    if (!acquired_) {
      return kErrNotAcquired;
    }
    // Starts with everything released and centred, then the two tables fill it in.
    GamepadSnapshot pad;
    for (const auto& [sdlButton, button] : kButtons) {
      pad.buttons[button] = SDL_GameControllerGetButton(controller_, sdlButton) != 0;
    }
    for (const auto& [sdlAxis, axis] : kAxes) {
      pad.axes[axis] = SDL_GameControllerGetAxis(controller_, sdlAxis);
    }
    *state = MapGamepad(pad, layout_, range_);
    return kOk;
  }

 private:
  void Close() {
    // Close may run repeatedly, since the null check keeps a handle from being closed twice.
    if (controller_ != nullptr) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    acquired_ = false;
  }

  SDL_GameController* controller_;
  bool acquired_ = false;
  int layout_ = 0;
  AxisRange range_;
};

// One virtual pad exists at a time, shared by the three test helpers. The handle is for setting
// values and the index for detaching.
SDL_Joystick* g_virtualPad = nullptr;
int g_virtualPadIndex = -1;

}  // namespace

SdlInput::SdlInput() {
  // On failure the constructor returns before registering a listener or setting ready_. The
  // controller calls then answer kErrFail, and the destructor has nothing to undo.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    compat::LogLine("input: SDL input cannot start (%s); no keys or controllers", SDL_GetError());
    return;
  }
  ready_ = true;
  // The lambda holds this object's address, so the listener must be removed before the object goes
  // away.
  listener_ = compat::win32::AddEventListener([this](const SDL_Event& event) { OnEvent(&event); });
}

SdlInput::~SdlInput() {
  if (ready_) {
    // The listener goes first, so no event can reach the object while SDL's subsystems shut down.
    // SDL counts subsystem starts, so this quit balances the constructor's start and leaves other
    // users running.
    compat::win32::RemoveEventListener(listener_);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }
}

void SdlInput::OnEvent(const void* raw) {
  const auto* event = static_cast<const SDL_Event*>(raw);
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int key = VirtualKeyFromSdlKey(event->key.keysym.sym);
      // Keys without a virtual key end here, before the lock toggles are refreshed.
      if (key == 0) {
        return;
      }
      const bool down = event->type == SDL_KEYDOWN;
      // Auto-repeat sends further key-down events, which just set the same bit again.
      keys_.SetDown(key, down);
      // Left shift, for example, sets both kVkLeftShift and kVkShift, so callers can ask for
      // either.
      if (const int generic = GenericKey(key); generic != 0) {
        keys_.SetDown(generic, down);
      }
      // Lock keys keep their light in the toggle bit.
      const SDL_Keymod mods = SDL_GetModState();
      // All three toggles are copied from SDL's modifier state on every mapped key event, not
      // flipped on a press, so a missed lock-key event is corrected by the next key.
      keys_.SetToggle(kVkCapital, (mods & KMOD_CAPS) != 0);
      keys_.SetToggle(kVkNumLock, (mods & KMOD_NUM) != 0);
      keys_.SetToggle(kVkScroll, (mods & KMOD_SCROLL) != 0);
      return;
    }
    case SDL_TEXTINPUT:
      typed_.Add(event->text.text);
      return;
    case SDL_WINDOWEVENT:
      // ReleaseAll clears just the down bits; the lock toggles survive the loss of focus.
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        keys_.ReleaseAll();  // keys held while leaving never see their release
      }
      return;
    default:
      return;
  }
}

int16_t SdlInput::GetAsyncKeyState(int virtualKey) { return keys_.Async(virtualKey); }

void SdlInput::GetKeyboardState(uint8_t keys[256]) { keys_.CopyTo(keys); }

size_t SdlInput::TakeTypedText(char* out, size_t room) { return typed_.Take(out, room); }

bool SdlInput::IsGameWindowActive() {
  // The main window is looked up on each call because it may be absent or already destroyed; both
  // cases count as inactive.
  const compat::win32::Window* window = compat::win32::Window::Main();
  return window != nullptr && !window->IsDestroyed() && window->IsActive();
}

bool SdlInput::GameWindowHasFocus() {
  const compat::win32::Window* window = compat::win32::Window::Main();
  return window != nullptr && !window->IsDestroyed() && window->HasFocus();
}

Result SdlInput::OpenControllerService() { return ready_ ? kOk : kErrFail; }

Result SdlInput::CreateFirstController(std::unique_ptr<PadDevice>* device) {
  device->reset();
  // Two different failures: kErrFail when SDL input never started, kErrNoController when it runs
  // but no controller could be opened.
  if (!ready_) {
    return kErrFail;
  }
  SDL_GameController* controller = OpenFirstGameController();
  if (controller == nullptr) {
    return kErrNoController;
  }
  *device = std::make_unique<SdlPad>(controller);
  return kOk;
}

int SdlInput::VirtualKeyFromSdlKey(int sdlKey) {
  // SDL names letter keys by their lower-case character and virtual keys use upper case, so 'a'
  // (97) becomes 'A' (65). Digits have the same value in both.
  if (sdlKey >= 'a' && sdlKey <= 'z') {
    return sdlKey - 'a' + 'A';
  }
  if (sdlKey >= '0' && sdlKey <= '9') {
    return sdlKey;
  }
  for (size_t i = 0; i < std::size(kFunctionKeys); ++i) {
    if (kFunctionKeys[i] == sdlKey) {
      // SDLK_F5 sits at index 4 and so gives kVkF1 + 4.
      return kVkF1 + static_cast<int>(i);
    }
  }
  for (const auto& [sdl, vk] : kSpecialKeys) {
    if (sdl == sdlKey) {
      return vk;
    }
  }
  return 0;
}

// The reverse lookup, used to build test events. The generic kVkShift, kVkControl and kVkMenu have
// no table entry, so a test has to name the left or right key.
int SdlInput::SdlKeyFromVirtualKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    return virtualKey - 'A' + 'a';
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    return virtualKey;
  }
  if (virtualKey >= kVkF1 && virtualKey < kVkF1 + static_cast<int>(std::size(kFunctionKeys))) {
    return kFunctionKeys[virtualKey - kVkF1];
  }
  // The first match wins: kVkReturn is listed for both Return and keypad Enter, and gives
  // SDLK_RETURN because that entry comes first.
  for (const auto& [sdl, vk] : kSpecialKeys) {
    if (vk == virtualKey) {
      return sdl;
    }
  }
  return 0;
}

bool SdlInput::PushKeyForTests(int virtualKey, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // A virtual key without an SDL key gives 0, which OnEvent ignores, so the push can succeed
  // without changing any key.
  event.key.keysym.sym = SdlKeyFromVirtualKey(virtualKey);
  // A pushed event does not alter SDL's own modifier state, so pushing Caps Lock marks the key
  // down but does not turn its toggle on.
  const bool pushed = SDL_PushEvent(&event) == 1;
  // Pumping here lets the listener handle the event before the caller looks at the keys.
  compat::win32::PumpEvents();
  return pushed;
}

bool SdlInput::PushTextForTests(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event carries text in a fixed buffer: longer text is cut to fit with its terminating zero,
  // and null counts as empty text.
  SDL_strlcpy(event.text.text, text != nullptr ? text : "", sizeof event.text.text);
  const bool pushed = SDL_PushEvent(&event) == 1;
  compat::win32::PumpEvents();
  return pushed;
}

bool SdlInput::AttachVirtualPadForTests() {
  // Repeated calls keep the pad already attached.
  if (g_virtualPad != nullptr) {
    return true;
  }
  // Asking for SDL's full count of axes and buttons lets the controller enum values serve directly
  // as joystick indices.
  g_virtualPadIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
  if (g_virtualPadIndex < 0) {
    return false;
  }
  g_virtualPad = SDL_JoystickOpen(g_virtualPadIndex);
  return g_virtualPad != nullptr;
}

void SdlInput::SetVirtualPadForTests(const GamepadSnapshot& pad) {
  if (g_virtualPad == nullptr) {
    return;
  }
  for (const auto& [sdlButton, button] : kButtons) {
    SDL_JoystickSetVirtualButton(g_virtualPad, sdlButton, pad.buttons[button] ? 1 : 0);
  }
  for (const auto& [sdlAxis, axis] : kAxes) {
    Sint16 raw = pad.axes[axis];
    if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
      // Snapshot triggers run from 0 to 32767: 0 becomes -32768, 16384 becomes 0 and 32767 becomes
      // 32766. The arithmetic is done in int, so doubling does not overflow.
      raw = static_cast<Sint16>(raw * 2 - 32768);  // a trigger's raw axis spans the full range
    }
    SDL_JoystickSetVirtualAxis(g_virtualPad, sdlAxis, raw);
  }
  // The virtual values reach SDL's joystick state only on an update, so a read right after this
  // call sees them.
  SDL_JoystickUpdate();
}

void SdlInput::DetachVirtualPadForTests() {
  if (g_virtualPad == nullptr) {
    return;
  }
  // The open handle is closed before its device is detached, and clearing both variables lets a
  // later attach start anew.
  SDL_JoystickClose(g_virtualPad);
  SDL_JoystickDetachVirtual(g_virtualPadIndex);
  g_virtualPad = nullptr;
  g_virtualPadIndex = -1;
  SDL_JoystickUpdate();
}

#else  // no media libraries: a keyboard that never presses and no controllers

// No listener is registered in this build, so nothing here sets a key and the getters report the
// initial released state.
SdlInput::SdlInput() = default;
SdlInput::~SdlInput() = default;
void SdlInput::OnEvent(const void*) {}
int16_t SdlInput::GetAsyncKeyState(int virtualKey) { return keys_.Async(virtualKey); }
void SdlInput::GetKeyboardState(uint8_t keys[256]) { keys_.CopyTo(keys); }
size_t SdlInput::TakeTypedText(char* out, size_t room) { return typed_.Take(out, room); }
bool SdlInput::IsGameWindowActive() { return false; }
bool SdlInput::GameWindowHasFocus() { return false; }
// Opening a pad already fails at its first step, the service.
Result SdlInput::OpenControllerService() { return kErrFail; }
Result SdlInput::CreateFirstController(std::unique_ptr<PadDevice>* device) {
  // The pointer is still cleared, as in the SDL build, so callers find null after a failure.
  device->reset();
  return kErrNoController;
}
int SdlInput::SdlKeyFromVirtualKey(int) { return 0; }
int SdlInput::VirtualKeyFromSdlKey(int) { return 0; }
bool SdlInput::PushKeyForTests(int, bool) { return false; }
bool SdlInput::PushTextForTests(const char*) { return false; }
bool SdlInput::AttachVirtualPadForTests() { return false; }
void SdlInput::SetVirtualPadForTests(const GamepadSnapshot&) {}
void SdlInput::DetachVirtualPadForTests() {}

#endif

}  // namespace compat::input
