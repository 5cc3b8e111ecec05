// The princess sample mode's story events: which stages have a scene before and after them, their scripts, and the ending.
#include "tools/sample/SamplePrincess.h"
#include "tools/writers/EventTableWriter.h"

namespace hgtools {

bool SamplePrincessStageHasPreEvent(int stage) { return stage < 0; }
bool SamplePrincessStageHasPostEvent(int stage) { return stage < 0; }
void AddSamplePrincessStageEvents(int stage, UnrealTimeTableWriter& script) { (void)stage, (void)script; }
void AddSamplePrincessCommonEvents(UnrealTimeTableWriter& script) { (void)script; }

}  // namespace hgtools
