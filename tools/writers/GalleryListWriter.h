// Writes the gallery list: the LIST_SETTING index ("Gallery_List.dat") naming one table of gallery entries per category, and the entries themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/GalleryEntry.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {

// A LIST_SETTING index table whose rows name the sub-tables' files in order.
std::vector<uint8_t> SettingListIndex(const std::vector<std::string>& files);

class GalleryListWriter {
 public:
  // An entry with its number, name, kind, caption and description (texts cut to their fields).
  static GalleryEntry Entry(int32_t number, std::string_view name, int32_t kind, std::string_view caption,
                            std::string_view description);
  // The picture's folder, file and rectangle, written "x|y|width|height".
  static void SetPicture(GalleryEntry& entry, std::string_view folder, std::string_view file, int x, int y, int width,
                         int height);
  // The thumbnail's folder, file, source corner and size code (0: 32 pixels, 1: 64, 2: 16).
  static void SetThumb(GalleryEntry& entry, std::string_view folder, std::string_view file, int32_t x, int32_t y,
                       int32_t sizeCode);

  // A category table by its file name; entries go into the last one added.
  GalleryListWriter& AddCategory(std::string_view file);
  // Throws std::logic_error before any category.
  GalleryListWriter& Add(const GalleryEntry& entry);

  int Categories() const { return static_cast<int>(files_.size()); }
  const std::string& CategoryFile(int c) const { return files_.at(static_cast<size_t>(c)); }
  std::vector<uint8_t> CategoryBytes(int c) const { return tables_.at(static_cast<size_t>(c)).Bytes(); }
  std::vector<uint8_t> IndexBytes() const { return SettingListIndex(files_); }

 private:
  std::vector<std::string> files_;
  std::vector<TableWriter> tables_;
};

}  // namespace hgtools
