// Fuzzes the gallery entries' text fields: caption, description lines, picture rectangle and the folder and file joins.
#include <cstdint>
#include <cstring>
#include <string>

#include "frontend/GalleryEntry.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/GalleryListWriter.h"

namespace {

using fuzzseeds::CheckEnded;

// A one-category list is built here, and CategoryBytes(0) returns the bytes of that category,
// "Fuzz.dat", the same name the target loads.
fuzzseeds::Seeds MakeSeeds() {
  using hgtools::GalleryListWriter;
  GalleryListWriter list;
  list.AddCategory("Fuzz.dat");
  GalleryEntry plain = GalleryListWriter::Entry(0, "Plain", 1, "Plain", "One line.\nTwo lines.");
  GalleryListWriter::SetPicture(plain, "res/GalleryTex", "a.png", 0, 0, 256, 128);
  GalleryListWriter::SetThumb(plain, "res/GalleryTex/", "t.png", 32, 0, 1);
  list.Add(plain);
  // printf marks, many and long lines, odd separators, full fields.
  GalleryEntry awkward = GalleryListWriter::Entry(7, "AllOpen", 2, "%s%n%%", std::string(100, 'w') + "\n\n\n\nx");
  GalleryListWriter::SetPicture(awkward, std::string(64, 'f'), std::string(64, 'g'), -5, 99999, 0, -1);
  GalleryListWriter::SetThumb(awkward, "/", "", 0, 0, 9);
  list.Add(awkward);
  GalleryEntry full{};
  std::memset(&full, 'z', sizeof full);  // no field ends inside itself
  list.Add(full);
  return {{"entries", list.CategoryBytes(0)}};
}

// The results go into one unsigned sum, which may wrap without harm and makes the target's return
// value depend on the calls made here.
uint32_t ReadEntry(const GalleryEntry& entry) {
  uint32_t sum = static_cast<uint32_t>(gallery::Caption(entry).size());
  char lines[gallery::kDescriptionLines][gallery::kLineSize];
  const int found = gallery::SplitDescription(entry, lines);
  // The count may be 0 but not more than the rows of the array handed in.
  if (found < 0 || found > gallery::kDescriptionLines) __builtin_trap();
  // This walks all rows, not just the first found ones. The array starts uninitialised, so
  // SplitDescription has to end the unused rows as well.
  for (const auto& line : lines) {
    CheckEnded(line);
    sum += fuzzseeds::Touch(reinterpret_cast<const uint8_t*>(line), std::strlen(line));
  }
  float rect[4];
  gallery::ParsePictureRect(entry, rect);
  // The comparison adds 0 or 1. Casting the float itself would be undefined for a NaN, a negative
  // or a huge value, and the rectangle is parsed from input text.
  sum += static_cast<uint32_t>(rect[0] + rect[1] + rect[2] + rect[3] != 0.0f);
  char path[gallery::kPathSize];
  for (const auto& [folder, file] : {std::pair(gallery::FieldText(entry.pictureFolder), gallery::FieldText(entry.pictureFile)),
                                     std::pair(gallery::FieldText(entry.thumbFolder), gallery::FieldText(entry.thumbFile))}) {
    const size_t length = gallery::JoinPath(folder, file, path);
    // The returned length has to match the text written and leave room for its end. Without a file
    // name the path must be empty even if a folder is given: the awkward seed's thumb, "/" with
    // "", has to give 0.
    if (length >= sizeof path || std::strlen(path) != length || (file.empty() && length != 0)) __builtin_trap();
    sum += static_cast<uint32_t>(length);
  }
  return sum + static_cast<uint32_t>(gallery::ThumbSide(entry.thumbSize));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a category table's payload, read as the gallery reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable table;
  fuzzseeds::HoldPayload(table, data, size);
  // The record size is checked before the cast below, since GetData's bytes are read as a whole
  // GalleryEntry.
  if (!table.Load("Fuzz.dat") || !table.CheckRecordSize(sizeof(GalleryEntry), "GalleryEntry", "Fuzz.dat")) return 0;
  uint32_t sum = 0;
  // The cap of 1024 bounds the time one input can take.
  for (uint32_t i = 0; i < table.GetNum() && i < 1024; ++i) {
    sum += ReadEntry(*reinterpret_cast<const GalleryEntry*>(table.GetData(i)));
  }
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
