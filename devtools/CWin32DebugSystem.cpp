// The debug system: the function-key edge detector, the overlay and debug menu keys, and the console's keyboard.
#include "devtools/CWin32DebugSystem.h"

#include <cstring>
#include <string>

#include "compat/input/TypedText.h"
#include "compat/input/VirtualKeys.h"
#include "platform/graphics/CWin32Font.h"
#include "platform/input/CWin32Input.h"
#include "platform/shell/DevToolsSetting.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"

namespace cwin32debugsystem {

constexpr int kMainLayer = 1;
// All the text pending at once, so a character is never taken in two parts.
constexpr size_t kTypedChunk = compat::input::TypedText::kCapacity;

}  // namespace cwin32debugsystem

CWin32DebugSystem::CWin32DebugSystem(std::unique_ptr<CWin32CheatSystem> cheat) : cheat_(std::move(cheat)) {
  if (cheat_ != nullptr) cheat_->SetConsoleFlag(&consoleOpen);
  SetDebugStep(this);
}

CWin32DebugSystem::~CWin32DebugSystem() {
  if (CurrentDebugStep() == this) SetDebugStep(nullptr);
  if (cheat_ != nullptr) cheat_->SetConsoleFlag(nullptr);
}

bool CWin32DebugSystem::UpdateDebugKey(int32_t& state, bool down) {
  if (down) {
    const bool fresh = state == kDebugKeyUp;
    state = fresh ? kDebugKeyPressed : kDebugKeyHeld;
    return fresh;
  }
  state = state == kDebugKeyPressed || state == kDebugKeyHeld ? kDebugKeyReleased : kDebugKeyUp;
  return false;
}

void CWin32DebugSystem::Update() {
  using namespace cwin32debugsystem;
  namespace vk = compat::input;
  if (scenes::LayerHolds(kMainLayer, kSceneDoriZemra)) OnDoriFrame();
  // Players never meet the debug keys: without the setting they do nothing.
  if (!DevToolsEnabled()) return;
  CWin32Input& input = CWin32Input::Instance();
  // The console's keys are followed while it is closed too, so a key held
  // when it opens is not taken as a fresh press.
  const bool enter = UpdateDebugKey(enterState_, input.RawKeyDown(vk::kVkReturn));
  const bool escape = UpdateDebugKey(escapeState_, input.RawKeyDown(vk::kVkEscape));
  const bool backspace = UpdateDebugKey(backspaceState_, input.RawKeyDown(vk::kVkBack));
  if (consoleOpen != 0) {
    StepConsole(enter, escape, backspace);
    return;
  }
  // Text typed while the console is closed is not for it.
  char dropped[kTypedChunk];
  while (input.TakeTypedText(dropped, sizeof dropped) != 0) {
  }
  if (UpdateDebugKey(f1State_, input.RawKeyDown(vk::kVkF1))) {
    if (CWin32Font* font = CWin32Font::Instance()) font->SetOverlayShown(!font->OverlayShown());
  }
  if (UpdateDebugKey(f2State_, input.RawKeyDown(vk::kVkF2)) && scenes::LayerHolds(kMainLayer, kSceneTitleControl)) {
    OpenDebugMenu();
  }
  if (UpdateDebugKey(backquoteState_, input.RawKeyDown(vk::kVkOemBackquote)) && cheat_ != nullptr) cheat_->Open();
}

void CWin32DebugSystem::Draw() {
  if (consoleOpen == 0 || cheat_ == nullptr) return;
  CWin32Font* font = CWin32Font::Instance();
  if (font == nullptr) return;
  const char* line = cheat_->inputLine;
  font->DrawPromptLine("> " + std::string(line, strnlen(line, CWin32CheatSystem::kInputLineSize)));
}

void CWin32DebugSystem::StepConsole(bool enter, bool escape, bool backspace) {
  using namespace cwin32debugsystem;
  if (cheat_ == nullptr) {
    consoleOpen = 0;
    return;
  }
  CWin32Input& input = CWin32Input::Instance();
  char typed[kTypedChunk];
  for (size_t count; (count = input.TakeTypedText(typed, sizeof typed)) != 0;) {
    cheat_->Type(std::string_view(typed, count));
  }
  if (backspace) cheat_->Backspace();
  // The console stays open after a command; Escape or "exit" closes it.
  if (enter) cheat_->Submit();
  if (escape && consoleOpen != 0) cheat_->Close();
}

void CWin32DebugSystem::OpenDebugMenu() {
  scenes::RequestMainScene(kDebugMenuSceneId);
}
