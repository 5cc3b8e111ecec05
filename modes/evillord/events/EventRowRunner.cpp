// EventRowRunner: the log line of a label script that runs too many rows in a frame.
#include "modes/evillord/events/EventRowRunner.h"

#include "compat/Log.h"

void EventRowRunner::NoteCapped() {
  if (!capped_) {
    compat::LogLine("[EVENT] a label script ran %d rows in one frame; what is left runs in the next frames",
                    kRowsPerFrame);
  }
  capped_ = true;
}
