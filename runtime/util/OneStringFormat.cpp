// Formatting a text from data with one string argument.
#include "runtime/util/OneStringFormat.h"

namespace {

// Appends one character while there is room (the last byte stays for the terminator).
class Output {
 public:
  Output(char* out, size_t size) : out_(out), size_(size) {}
  void Put(char c) {
    if (length_ + 1 < size_) out_[length_++] = c;
  }
  void PutText(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) Put(*text);
  }
  size_t Finish() {
    if (size_ > 0) out_[length_] = '\0';
    return length_;
  }

 private:
  char* out_;
  size_t size_;
  size_t length_ = 0;
};

}  // namespace

size_t FormatOneString(char* out, size_t size, const char* format, const char* text) {
  if (out == nullptr) return 0;
  Output output(out, size);
  bool substituted = false;
  for (const char* p = format; p != nullptr && *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      output.Put('%');
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && !substituted) {
      output.PutText(text);
      substituted = true;
      ++p;
    } else {
      output.Put(*p);
    }
  }
  return output.Finish();
}
