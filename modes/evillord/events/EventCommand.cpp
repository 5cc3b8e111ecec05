// EventCommand: a real-time or label-script row seen as the command it holds.
#include "modes/evillord/events/EventCommand.h"

#include <cstddef>

#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"

namespace {

// The two kinds of row keep the same four texts in fields of their own size.
template <size_t kTextSize>
EventCommand CommandOf(int32_t type, int32_t parameter, const char (&texts)[EventCommand::kTexts][kTextSize],
                       int32_t trigger) {
  EventCommand command{.type = type, .parameter = parameter, .trigger = trigger};
  for (int i = 0; i < EventCommand::kTexts; ++i) command.text[i] = texts[i];
  return command;
}

}  // namespace

EventCommand EventCommand::Of(const tagCscvRTTLabel& row) {
  return CommandOf(row.commandType, row.parameter, row.text, row.triggerId);
}

EventCommand EventCommand::Of(const UNREALTIME_TBL& row) {
  return CommandOf(row.kind, row.sub, row.text, row.actionId);
}
