// The princess sample mode's story events: which stages have a scene before and after them, their scripts, and the ending.
#include <array>
#include <cstdint>
#include <string>

#include "tools/sample/SamplePrincess.h"
#include "tools/writers/EventTableWriter.h"

namespace hgtools {

namespace {

using PrincessStoryLines = std::array<const char*, 3>;

// Window 1 opened low on the screen, three lines, and closed: after decide,
// or after the given number of 60ths of a second.
void AddPrincessStoryMessage(UnrealTimeTableWriter& script, const PrincessStoryLines& lines, int32_t holdFor = 0) {
  constexpr int32_t kWaitForDecide = 1;
  ScriptRow text = ScriptCommand(13, 0, {"1", lines[0], lines[1], lines[2]}, holdFor > 0 ? 0 : kWaitForDecide);
  // A row's wait is its weight + 1.
  if (holdFor > 0) text.weight = holdFor - 1;
  script.Row(ScriptCommand(12, 1, {"1", "24_166_26_4"})).Row(text).Row(ScriptCommand(12, 0, {"1"}));
}

bool IsLastSampleStage(int stage) { return stage == kSamplePrincessStageCount - 1; }

}  // namespace

bool SamplePrincessStageHasPreEvent(int stage) { return stage == 0 || stage == 1 || IsLastSampleStage(stage); }
bool SamplePrincessStageHasPostEvent(int stage) { return stage == 0 || IsLastSampleStage(stage); }

void AddSamplePrincessStageEvents(int stage, UnrealTimeTableWriter& script) {
  if (SamplePrincessStageHasPreEvent(stage)) {
    script.Label(kSamplePrincessPreLabel);
    if (stage == 0) {
      AddPrincessStoryMessage(script, {"The road to the gate starts here.", "Keep the knights close", "and watch the sand."});
    } else if (stage == 1) {
      AddPrincessStoryMessage(script, {"The marsh road is slow going.", "Something waits among the reeds.", "Stay alert."});
    } else {
      AddPrincessStoryMessage(script, {"The last road lies ahead.", "Beyond it the goddess waits.", "One more march."});
    }
  }
  if (SamplePrincessStageHasPostEvent(stage)) {
    script.Label(kSamplePrincessPostLabel);
    if (IsLastSampleStage(stage)) {
      AddPrincessStoryMessage(script, {"The last gate stands open.", "The goddess has heard her prayer.", "The journey is over."});
    } else {
      AddPrincessStoryMessage(script, {"The first gate is behind her.", "The knights cheer the princess.", "On to the next road."});
    }
  }
}

// After the ending's caption: the closing words, for four seconds (the
// ending plays on without a key, as the script test runs it).
void AddSamplePrincessCommonEvents(UnrealTimeTableWriter& script) {
  constexpr int32_t kClosingWords = 240;
  AddPrincessStoryMessage(script, {"Peace returns to the kingdom.", "Her name will be sung for ages.", "Thank you for playing."},
                          kClosingWords);
}

}  // namespace hgtools
