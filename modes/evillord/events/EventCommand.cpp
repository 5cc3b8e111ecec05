// EventCommand: a real-time or label-script row seen as the command it holds.
#include "modes/evillord/events/EventCommand.h"

#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"

EventCommand EventCommand::Of(const tagCscvRTTLabel& row) {
  EventCommand command;
  command.type = row.commandType;
  command.parameter = row.parameter;
  for (int i = 0; i < kTexts; ++i) command.text[i] = row.text[i];
  command.trigger = row.triggerId;
  return command;
}

EventCommand EventCommand::Of(const UNREALTIME_TBL& row) {
  EventCommand command;
  command.type = row.kind;
  command.parameter = row.sub;
  for (int i = 0; i < kTexts; ++i) command.text[i] = row.text[i];
  command.trigger = row.actionId;
  return command;
}
