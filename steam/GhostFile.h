// GhostFile: the 8,192-byte cloud file of recorded runs as its bytes lie, with the packing of its event and sample words.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the ghost file is read in place as little-endian");

namespace ghostfile {

inline constexpr int kFileSize = 8192;
inline constexpr int kEvents = 26;  // event words of one slot
inline constexpr int kStageSlots = 9;
inline constexpr int kStageSamples = 402;   // 804 bytes of samples per stage slot
inline constexpr int kCourseSamples = 1608;  // 3,216 bytes per course slot
inline constexpr int kFirstCourse = 100;
inline constexpr int kLastCourse = 101;
inline constexpr int kHighestStage = 62;  // the highest stage number a file has a slot for
inline constexpr int kCourseFileNumber = 8;
inline constexpr int kMaxKind = 30;  // event kinds are 1-30; 0 marks an empty entry
inline constexpr uint32_t kTimeLimit = 1u << 27;  // times from here on do not fit an event word's 27 time bits

// The first four bytes: carried along whenever the file is rewritten.
struct GhostFileHeader {
  uint16_t unused;
  uint16_t validBits;  // bit i: slot i holds a run that may be played
};
static_assert(sizeof(GhostFileHeader) == 4);

struct GhostStageSlot {
  uint32_t events[kEvents];
  uint16_t samples[kStageSamples];
};
static_assert(sizeof(GhostStageSlot) == 908);

// A course slot spans the room of four stage slots.
struct GhostCourseSlot {
  uint32_t events[kEvents];
  uint16_t samples[kCourseSamples];
  uint8_t gap[312];
};
static_assert(sizeof(GhostCourseSlot) == 3632);

// "ghost0" to "ghost6": stage s in file s / 9, slot s % 9.
struct GhostStageFile {
  GhostFileHeader header;
  GhostStageSlot slots[kStageSlots];
  uint8_t tail[16];
};
static_assert(sizeof(GhostStageFile) == kFileSize);
static_assert(offsetof(GhostStageFile, slots) == 4);

// "ghost8": course 100 in slot 0, course 101 in slot 1.
struct GhostCourseFile {
  GhostFileHeader header;
  GhostCourseSlot slots[2];
  uint8_t tail[924];
};
static_assert(sizeof(GhostCourseFile) == kFileSize);
static_assert(offsetof(GhostCourseFile, slots) + sizeof(GhostCourseSlot) == 3636);

// Where one stage's run lies in its file.
struct SlotPlace {
  int fileNumber;  // the N of "ghostN"
  int slot;        // the valid bit's number
  size_t eventOffset;
  size_t sampleOffset;
  int sampleCount;  // samples the slot holds
  int validLimit;   // a run of more samples than this is stored but not valid
};

// Stages 0-62 and the courses 100 and 101.
bool IsStoredStage(int stage);
bool IsCourse(int stage);
// The place of a stored stage; callers check IsStoredStage first.
SlotPlace PlaceOf(int stage);
// "ghost%d" of the stage's file number into out (at least 16 bytes).
void FileName(int stage, char* out, size_t size);

// Event word: bits 0-4 kind, bits 5-31 time in ms.
constexpr uint32_t EventKindBits(uint32_t word) { return word & 0x1Fu; }
constexpr uint32_t EventTime(uint32_t word) { return word >> 5; }
// Sample word: bits 0-6 column, 7-13 row, 14-15 direction.
constexpr int SampleColumn(uint16_t word) { return word & 0x7F; }
constexpr int SampleRow(uint16_t word) { return (word >> 7) & 0x7F; }
constexpr int SampleDirection(uint16_t word) { return (word >> 14) & 0x3; }
constexpr uint16_t PackSample(int column, int row, int direction) {
  return static_cast<uint16_t>((column & 0x7F) | ((row & 0x7F) << 7) | ((direction & 0x3) << 14));
}
constexpr uint32_t PackEvent(int kind, uint32_t time) { return (static_cast<uint32_t>(kind) & 0x1Fu) | (time << 5); }

}  // namespace ghostfile
