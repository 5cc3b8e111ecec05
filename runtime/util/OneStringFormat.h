// Formatting texts from data with fixed arguments without trusting the text as a printf format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// One argument a data text may name: a text for "%s" or a whole number for "%d" (or "%i").
class DataTextArg {
 public:
  DataTextArg(const char* text) : text_(text), isText_(true) {}  // NOLINT: arguments read as a list
  DataTextArg(int32_t number) : number_(number) {}                // NOLINT
  bool IsText() const { return isText_; }
  const char* Text() const { return text_; }
  int32_t Number() const { return number_; }

 private:
  const char* text_ = nullptr;
  int32_t number_ = 0;
  bool isText_ = false;
};

// Writes format into out (cut to size - 1 characters, always terminated). The
// conversions "%s", "%d" and "%i" take the arguments in order, each only when
// the next argument is of its kind; "%%" gives one '%'. A conversion without a
// fitting argument and every other '%' sequence are copied as they stand, so a
// text from data can never read more, or other, arguments than the caller gave.
// Returns the length written.
size_t FormatDataText(char* out, size_t size, const char* format, std::initializer_list<DataTextArg> args);

// FormatDataText with one text argument: only the first "%s" takes it.
size_t FormatOneString(char* out, size_t size, const char* format, const char* text);
