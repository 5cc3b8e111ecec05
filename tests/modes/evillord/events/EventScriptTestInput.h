// What the battles' event-script tests hand their dispatchers and runners: a command over test strings, and the keys held for a frame.
#pragma once

#include <initializer_list>
#include <string>

#include "compat/input/ScriptedInput.h"
#include "modes/evillord/events/EventCommand.h"
#include "platform/input/CWin32Input.h"

namespace eventscripttest {

// A command whose texts point into the four strings, which outlive it.
inline EventCommand CommandOf(int32_t type, int32_t parameter, const std::string& t0, const std::string& t1,
                              const std::string& t2, const std::string& t3, int32_t trigger) {
  EventCommand command;
  command.type = type;
  command.parameter = parameter;
  const std::string* texts[] = {&t0, &t1, &t2, &t3};
  for (int i = 0; i < EventCommand::kTexts; ++i) command.text[i] = texts[i]->c_str();
  command.trigger = trigger;
  return command;
}

// Only these keyboard keys down, read in as one frame's input.
inline void PressOnly(std::initializer_list<int> keys) {
  compat::input::ScriptedInput& scripted = compat::input::Scripted();
  scripted.ReleaseAllKeys();
  for (int key : keys) scripted.SetKey(key, true);
  CWin32Input::Instance().Update();
}

}  // namespace eventscripttest
