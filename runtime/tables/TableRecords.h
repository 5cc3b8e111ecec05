// The fixed records of the shared tables: balance rows, animation frames, texture-list rows, setting-list index rows and string-list rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// "tagCscvBallance": the hero balance and the texture coordinates. The four
// values are the hero's columns 1 to 4, or u, v, w and h of a sheet part.
struct tagCscvBallance {
  char name[32];
  float value[4];
};
static_assert(sizeof(tagCscvBallance) == 48);
static_assert(offsetof(tagCscvBallance, value) == 32);

// The evil-lord, princess and knight balance rows start with their name; the
// rest is read by their modes.
inline constexpr uint32_t kModeBalanceRowSize = 64;
// "tagAnimationTable": one frame of an animation, read by the animation pools.
// An animation is a run of consecutive rows; its first row carries the name.
struct tagAnimationTable {
  enum Type : int32_t { kStop = 0, kEnd = 1, kLoop = 2, kScroll = 3 };  // any other value: the next row

  char name[20];
  // The source rectangle; a scroll row adds them to the shown rectangle each step.
  float u, v, w, h;
  float owner[3];  // handed to the slot when the row starts, for its owner
  uint8_t unused48[8];
  int32_t hold;   // steps the row is held
  int32_t type;   // Type
  int32_t event;  // reported when the row's time is up; negative: none
  int32_t unused68;
};
static_assert(sizeof(tagAnimationTable) == 72);
static_assert(offsetof(tagAnimationTable, u) == 20);
static_assert(offsetof(tagAnimationTable, hold) == 56);
inline constexpr uint32_t kAnimationRowSize = sizeof(tagAnimationTable);

// "TEX_LIST": one texture of a texture list.
struct TEX_LIST {
  static constexpr uint32_t kSlotMask = 0xFFFF;
  static constexpr uint32_t kPackedBit = 0x10000;

  int32_t slotAndFlags;  // low 16 bits the slot; a negative word skips the row
  char folder[64];
  char file[132];
};
static_assert(sizeof(TEX_LIST) == 200);
static_assert(offsetof(TEX_LIST, file) == 68);

// "LIST_SETTING": one sub-table of a setting list. The sub-table itself is
// kept by the list beside the records; the word here stays as the file had it.
struct LIST_SETTING {
  uint32_t id;
  char file[64];
  uint32_t subTableSlot;
};
static_assert(sizeof(LIST_SETTING) == 72);

// A row of a string-list sub-table; the hash is the name's, stored after load.
struct StringListRow {
  uint32_t id;
  char name[32];
  uint32_t nameHash;
  char text[256];
};
static_assert(sizeof(StringListRow) == 296);
static_assert(offsetof(StringListRow, text) == 40);

// Gallery-list rows: a word, then the name; the rest is the gallery's.
inline constexpr uint32_t kGalleryRowSize = 660;
inline constexpr uint32_t kGalleryNameOffset = 4;

// Texts in data are not trusted to end inside their fields: the loaders end
// each one in their own copy of the table before anything reads it.
template <size_t N>
void TerminateField(char (&field)[N]) {
  field[N - 1] = '\0';
}

// A text field equal to name, exactly; a field without an end inside it equals nothing.
inline bool TextEquals(const char* field, size_t size, const char* name) {
  if (field == nullptr || name == nullptr || size == 0) return false;
  const size_t length = strnlen(field, size);
  return length < size && std::strlen(name) == length && std::memcmp(field, name, length) == 0;
}
template <size_t N>
bool FieldEquals(const char (&field)[N], const char* name) {
  return TextEquals(field, N, name);
}

// The name a row starts with, compared exactly, never reading past the row.
inline bool RowNameEquals(const uint8_t* row, uint32_t rowSize, const char* name) {
  return TextEquals(reinterpret_cast<const char*>(row), rowSize, name);
}
