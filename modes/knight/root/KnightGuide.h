// KnightGuide: a tool's guide text from the string list, cut to its buffer and shown one line per text slot.
#pragma once

#include "runtime/util/CTextSplitter.h"

namespace knightguide {

// A guide shows at most this many lines; what follows the last is dropped.
inline constexpr int kLines = 3;
// The guide texts fit this buffer with their end; longer ones are cut.
inline constexpr int kSize = 120;

class GuideText {
 public:
  // Fills the kLines text slots from firstSlot with the lines of the named
  // string-list text and clears the slots past them; a missing or empty text
  // clears them all. Returns the lines shown.
  int Show(const char* key, int firstSlot);
  // Line n as shown, or null past the lines shown.
  const char* Line(int n) const { return n >= 0 && n < lines_ ? splitter_.GetToken(n) : nullptr; }
  int Lines() const { return lines_; }

 private:
  CTextSplitter splitter_;
  char text_[kSize] = {};
  char work_[kSize] = {};
  int lines_ = 0;
};

}  // namespace knightguide
