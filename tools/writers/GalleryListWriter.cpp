// The gallery list's writer.
#include "tools/writers/GalleryListWriter.h"

#include <stdexcept>

#include "runtime/tables/TableRecords.h"
#include "tools/writers/TextField.h"

namespace hgtools {

// Each file's id is its position in the list, so reordering the files renumbers them. An empty
// list gives a table without rows.
std::vector<uint8_t> SettingListIndex(const std::vector<std::string>& files) {
  TableWriter index(sizeof(LIST_SETTING));
  for (size_t i = 0; i < files.size(); ++i) {
    LIST_SETTING row{};
    row.id = static_cast<uint32_t>(i);
    SetText(row.file, files[i]);
    index.AddRecord(row);
  }
  return index.Bytes();
}

// The entry starts zeroed, so picture and thumbnail stay empty until SetPicture and SetThumb fill
// them.
GalleryEntry GalleryListWriter::Entry(int32_t number, std::string_view name, int32_t kind, std::string_view caption,
                                      std::string_view description) {
  GalleryEntry entry{};
  entry.number = number;
  SetText(entry.name, name);
  entry.kind = kind;
  SetText(entry.caption, caption);
  SetText(entry.description, description);
  return entry;
}

void GalleryListWriter::SetPicture(GalleryEntry& entry, std::string_view folder, std::string_view file, int x, int y,
                                   int width, int height) {
  SetText(entry.pictureFolder, folder);
  SetText(entry.pictureFile, file);
  // The rectangle is stored as text: x 10, y 20, width 300 and height 200 become "10|20|300|200".
  SetText(entry.pictureRect, std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(width) + "|" +
                                 std::to_string(height));
}

void GalleryListWriter::SetThumb(GalleryEntry& entry, std::string_view folder, std::string_view file, int32_t x,
                                 int32_t y, int32_t sizeCode) {
  SetText(entry.thumbFolder, folder);
  SetText(entry.thumbFile, file);
  entry.thumbX = x;
  entry.thumbY = y;
  entry.thumbSize = sizeCode;
}

// The file name and its table are added together, so the same index in files_ and tables_ means
// the same category.
GalleryListWriter& GalleryListWriter::AddCategory(std::string_view file) {
  files_.emplace_back(file);
  tables_.emplace_back(sizeof(GalleryEntry));
  return *this;
}

GalleryListWriter& GalleryListWriter::Add(const GalleryEntry& entry) {
  // Entries go to the category added last, so AddCategory must come first; back() on an empty
  // vector would be undefined.
  if (tables_.empty()) throw std::logic_error("a gallery entry before any category");
  tables_.back().AddRecord(entry);
  return *this;
}

}  // namespace hgtools
