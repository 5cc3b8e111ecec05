// Reading a gallery entry's text fields into the fixed buffers the gallery shows them from.
#include "frontend/GalleryEntry.h"

#include <algorithm>
#include <cstring>

#include "runtime/util/CTextSplitter.h"

namespace gallery {
namespace {

// Copies at most size - 1 bytes of text and ends the copy.
void CopyCut(std::string_view text, char* out, size_t size) {
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace

int SplitDescription(const GalleryEntry& entry, char (&lines)[kDescriptionLines][kLineSize]) {
  std::string_view rest = FieldText(entry.description);
  int found = 0;
  for (int i = 0; i < kDescriptionLines; ++i) {
    lines[i][0] = '\0';
    if (rest.empty()) continue;
    const size_t end = rest.find('\n');
    CopyCut(rest.substr(0, end), lines[i], kLineSize);
    ++found;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return found;
}

void ParsePictureRect(const GalleryEntry& entry, float (&rect)[4]) {
  // The splitter copies the field into buffers of its own size, so a field
  // without an end is read no further than its last byte.
  constexpr uint16_t kSize = sizeof entry.pictureRect + 1;
  char copy[kSize];
  char work[kSize];
  CTextSplitter splitter;
  splitter.SetTextBuf(copy, entry.pictureRect, work, kSize, kSize);
  // The four numbers in order, whatever the rectangle type calls them.
  const RectF parsed = splitter.ParseRect("|_");
  rect[0] = parsed.left;
  rect[1] = parsed.top;
  rect[2] = parsed.right;
  rect[3] = parsed.bottom;
}

float ThumbSide(int32_t code) {
  switch (code) {
    case 0: return 32.0f;
    case 1: return 64.0f;
    case 2: return 16.0f;
    default: return 0.0f;
  }
}

size_t JoinPath(std::string_view folder, std::string_view file, char (&out)[kPathSize]) {
  out[0] = '\0';
  if (file.empty()) return 0;
  if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  // Each part is cut to a field's size, so the join always fits.
  folder = folder.substr(0, 64);
  file = file.substr(0, 64);
  size_t length = 0;
  auto append = [&](std::string_view part) {
    std::memcpy(out + length, part.data(), part.size());
    length += part.size();
  };
  if (!folder.empty()) {
    append(folder);
    append("/");
  }
  append(file);
  out[length] = '\0';
  return length;
}

}  // namespace gallery
