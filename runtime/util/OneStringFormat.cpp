// Formatting texts from data with fixed arguments.
#include "runtime/util/OneStringFormat.h"

#include <charconv>

namespace {

// Appends one character while there is room (the last byte stays for the terminator).
class Output {
 public:
  Output(char* out, size_t size) : out_(out), size_(size) {}
  void Put(char c) {
    // Adding to length_ instead of subtracting from size_ keeps a size of 0 from wrapping round to
    // a huge limit.
    if (length_ + 1 < size_) out_[length_++] = c;
  }
  void PutText(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) Put(*text);
  }
  void PutNumber(int32_t number) {
    // The longest value, -2147483648, takes 11 characters; to_chars adds no terminator, so the
    // loop below stops at end.ptr.
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    for (const char* p = digits; p != end.ptr; ++p) Put(*p);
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

size_t FormatDataText(char* out, size_t size, const char* format, std::initializer_list<DataTextArg> args) {
  if (out == nullptr) return 0;
  Output output(out, size);
  const DataTextArg* next = args.begin();
  for (const char* p = format; p != nullptr && *p != '\0'; ++p) {
    if (p[0] != '%') {
      output.Put(*p);
      continue;
    }
    // Reading one ahead stays inside the format: p[0] is '%', so p[1] is at worst the terminator,
    // which matches no conversion.
    const char conversion = p[1];
    const bool wantsText = conversion == 's';
    const bool wantsNumber = conversion == 'd' || conversion == 'i';
    if (conversion == '%') {
      output.Put('%');
      // An argument of the wrong kind is not used up: "%d %s" with the single text "abc" gives "%d
      // abc", because the text waits for the "%s".
      ++p;
    } else if ((wantsText || wantsNumber) && next != args.end() && next->IsText() == wantsText) {
      if (wantsText) {
        output.PutText(next->Text());
      } else {
        output.PutNumber(next->Number());
      }
      ++next;
      ++p;
    } else {
      // Only the '%' is written and p stays on it, so the next round handles the following
      // character as ordinary text.
      output.Put('%');
    }
  }
  return output.Finish();
}

size_t FormatOneString(char* out, size_t size, const char* format, const char* text) {
  return FormatDataText(out, size, format, {DataTextArg(text)});
}
