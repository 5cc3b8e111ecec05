// GalleryEntry: one picture of the gallery list as a category table stores it, and the readers of its text fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/tables/TableRecords.h"

// The fields are data: none of the texts is trusted to end inside its field.
struct GalleryEntry {
  static constexpr int32_t kAlwaysOpen = 1;  // shown and opened whatever the flags
  static constexpr int32_t kNotCounted = 2;  // left out of the completion

  int32_t number;           // unlock bit of the completion and of opening
  char name[32];            // matched when entries unlock by name
  int32_t kind;             // kAlwaysOpen, kNotCounted or any other value: normal
  char caption[32];         // the list's text
  char description[256];    // up to three lines separated by '\n'
  char pictureFolder[64];
  char pictureFile[64];
  char pictureRect[32];     // "x|y|width|height" ('_' separates too)
  char thumbFolder[64];
  char thumbFile[64];
  int32_t thumbX;
  int32_t thumbY;
  int32_t thumbSize;        // 0: 32 pixels, 1: 64, 2: 16
  uint8_t unused[32];
};
static_assert(sizeof(GalleryEntry) == kGalleryRowSize);
static_assert(offsetof(GalleryEntry, name) == kGalleryNameOffset);
static_assert(offsetof(GalleryEntry, caption) == 40);
static_assert(offsetof(GalleryEntry, description) == 72);
static_assert(offsetof(GalleryEntry, pictureFolder) == 328);
static_assert(offsetof(GalleryEntry, pictureFile) == 392);
static_assert(offsetof(GalleryEntry, pictureRect) == 456);
static_assert(offsetof(GalleryEntry, thumbFolder) == 488);
static_assert(offsetof(GalleryEntry, thumbFile) == 552);
static_assert(offsetof(GalleryEntry, thumbX) == 616);
static_assert(offsetof(GalleryEntry, thumbSize) == 624);

namespace gallery {

inline constexpr int kDescriptionLines = 3;
inline constexpr int kLineSize = 64;
// Folder, '/', file and the end: both fields whole always fit.
inline constexpr size_t kPathSize = 64 + 1 + 64 + 1;

// A text field up to its end or the field's last byte, whichever comes first.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return {field, length};
}

// The list caption as plain text.
inline std::string_view Caption(const GalleryEntry& entry) { return FieldText(entry.caption); }

// The description's first three lines into the buffers, each cut to 63 bytes
// and ended; missing lines are empty. Returns the lines found (at most 3).
int SplitDescription(const GalleryEntry& entry, char (&lines)[kDescriptionLines][kLineSize]);

// The first four whole numbers of the picture rectangle; missing ones are 0.
void ParsePictureRect(const GalleryEntry& entry, float (&rect)[4]);

// The thumbnail's side in pixels from its size code (0 for an unknown code).
float ThumbSide(int32_t code);

// "folder/file" with one trailing '/' cut from the folder ("file" alone for
// an empty folder); an empty text when the file is empty. Returns the length.
size_t JoinPath(std::string_view folder, std::string_view file, char (&out)[kPathSize]);

}  // namespace gallery
