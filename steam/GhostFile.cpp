// Where a stage's run lies in the ghost files.
#include "steam/GhostFile.h"

#include <cstdio>

namespace ghostfile {

// Turns a stage number into a file, a slot and the byte offsets of its events and samples, with
// the two courses sharing a file of their own.
bool IsStoredStage(int stage) { return (stage >= 0 && stage <= kHighestStage) || IsCourse(stage); }

bool IsCourse(int stage) { return stage == kFirstCourse || stage == kLastCourse; }

SlotPlace PlaceOf(int stage) {
  SlotPlace place{};
  if (IsCourse(stage)) {
    place.fileNumber = kCourseFileNumber;
    place.slot = stage - kFirstCourse;
    // Course 101 is slot 1, so its events start at 4 + 3632 = 3636.
    place.eventOffset = offsetof(GhostCourseFile, slots) + sizeof(GhostCourseSlot) * place.slot;
    place.sampleOffset = place.eventOffset + offsetof(GhostCourseSlot, samples);
    place.sampleCount = kCourseSamples;
    place.validLimit = 1600;
    return place;
  }
  place.fileNumber = stage / kStageSlots;
  place.slot = stage % kStageSlots;
  // Stage 20 is slot 2 of file 2: events at 4 + 2 * 908 = 1820, samples 104 bytes later at 1924.
  place.eventOffset = offsetof(GhostStageFile, slots) + sizeof(GhostStageSlot) * place.slot;
  place.sampleOffset = place.eventOffset + offsetof(GhostStageSlot, samples);
  place.sampleCount = kStageSamples;
  place.validLimit = 400;
  return place;
}

void FileName(int stage, char* out, size_t size) {
  std::snprintf(out, size, "ghost%d", IsCourse(stage) ? kCourseFileNumber : stage / kStageSlots);
}

}  // namespace ghostfile
