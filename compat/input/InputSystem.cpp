// The process's input source: scripted when headless, SDL otherwise.
#include "compat/input/InputSystem.h"

#include <atomic>
#include <mutex>

#include "compat/Backend.h"
#include "compat/input/ScriptedInput.h"
#include "compat/input/SdlInput.h"

namespace compat::input {
namespace {

// Input() picks its source afresh on each call: an installed override wins, then the headless
// switch, and the SDL source is built only on first need. The override is not owned, so clear it
// before destroying its object.
std::atomic<InputSystem*> g_override{nullptr};

}  // namespace

ScriptedInput& Scripted() {
  static ScriptedInput scripted;
  return scripted;
}

InputSystem& Input() {
  if (InputSystem* chosen = g_override.load()) {
    return *chosen;
  }
  if (compat::IsHeadless()) {
    return Scripted();
  }
  static SdlInput sdl;
  return sdl;
}

void UseInput(InputSystem* input) { g_override.store(input); }

}  // namespace compat::input
