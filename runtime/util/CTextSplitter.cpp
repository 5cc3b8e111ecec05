// Splitting table texts into tokens.
#include "runtime/util/CTextSplitter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/util/StringUtil.h"

// Copies the text into buffers the splitter owns. Clear frees the previous ones first, so text
// must not point into them. A null text leaves the splitter empty.
void CTextSplitter::SetText(const char* text) {
  Clear();
  if (text == nullptr) return;
  // Buffer sizes are 16-bit, so a longer text is cut to fit.
  size_t length = std::min<size_t>(std::strlen(text), std::numeric_limits<uint16_t>::max() - 1);
  auto size = static_cast<uint16_t>(length + 1);
  text_ = new char[size];
  work_ = new char[size];
  std::memcpy(text_, text, length);
  text_[length] = '\0';
  work_[0] = '\0';
  ownsBuffers_ = true;
  textLength_ = static_cast<int>(length);
  textSize_ = size;
  workSize_ = size;
}

// Works in the caller's buffers, which must outlive their use here and are not freed by Clear. A
// text too long for copySize is cut: size 8 keeps 7 characters.
void CTextSplitter::SetTextBuf(char* copyBuffer, const char* text, char* workBuffer, uint16_t copySize,
                               uint16_t workSize) {
  Clear();
  if (copyBuffer == nullptr || workBuffer == nullptr || copySize == 0 || workSize == 0) return;
  size_t length = text == nullptr ? 0 : strnlen(text, copySize - 1u);
  // A move, because the text may already lie in the copy buffer.
  if (text != nullptr) std::memmove(copyBuffer, text, length);
  copyBuffer[length] = '\0';
  workBuffer[0] = '\0';
  text_ = copyBuffer;
  work_ = workBuffer;
  textLength_ = static_cast<int>(length);
  textSize_ = copySize;
  workSize_ = workSize;
}

void CTextSplitter::Clear() {
  if (ownsBuffers_) {
    delete[] text_;
    delete[] work_;
  }
  ownsBuffers_ = false;
  text_ = nullptr;
  work_ = nullptr;
  textLength_ = 0;
  textSize_ = 0;
  workSize_ = 0;
  tokenCount_ = 0;
}

// Cuts a fresh copy each time, so the same text can be split again with other separators. Each
// separator character ends a token, and neighbours give empty ones: "a,,b" split at "," makes
// three. Without separators the whole text is one token.
int CTextSplitter::Split(const char* separators) {
  tokenCount_ = 0;
  if (text_ == nullptr || work_ == nullptr || textLength_ == 0) return 0;
  int length = std::min(textLength_, workSize_ - 1);
  std::memcpy(work_, text_, static_cast<size_t>(length));
  work_[length] = '\0';
  int count = 1;
  if (separators != nullptr && separators[0] != '\0') {
    for (int i = 0; i < length; ++i) {
      if (std::strchr(separators, work_[i]) != nullptr) {
        work_[i] = '\0';
        ++count;
      }
    }
  }
  tokenCount_ = count;
  return count;
}

// Walks over the ends Split wrote. The pointer leads into the work buffer, so the next Split
// changes what it shows.
const char* CTextSplitter::GetToken(int n) const {
  if (n < 0 || n >= tokenCount_) return nullptr;
  const char* token = work_;
  for (int i = 0; i < n; ++i) token += std::strlen(token) + 1;
  return token;
}

// Writes only as many values as there are tokens, count at most; the rest keep what the caller put
// there, which is how the parsers below supply their defaults.
void CTextSplitter::ReadInts(const char* separators, int count, int32_t* values) {
  int tokens = std::min(Split(separators), count);
  for (int i = 0; i < tokens; ++i) values[i] = ParseInt32(GetToken(i));
}

RectF CTextSplitter::ParseRect(const char* separators) {
  int32_t v[4] = {};
  ReadInts(separators, 4, v);
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
}

Vec2 CTextSplitter::ParseVec2(const char* separators) {
  int32_t v[2] = {};
  ReadInts(separators, 2, v);
  return {static_cast<float>(v[0]), static_cast<float>(v[1])};
}

Vec3 CTextSplitter::ParseVec3(const char* separators) {
  int32_t v[3] = {};
  ReadInts(separators, 3, v);
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// The fourth number goes into the top byte, the first three below it in order. Missing ones count
// as 255: "255,128,0" gives 0xFFFF8000. Only the low byte of each number is kept, so 256 becomes
// 0.
uint32_t CTextSplitter::ParseByte4(const char* separators) {
  int32_t v[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  ReadInts(separators, 4, v);
  auto byte = [](int32_t value) { return static_cast<uint32_t>(value) & 0xFFu; };
  return byte(v[3]) << 24 | byte(v[0]) << 16 | byte(v[1]) << 8 | byte(v[2]);
}
