// Formatting a text from data with one string argument without trusting the text as a printf format.
#pragma once

#include <cstddef>

// Writes format into out (cut to size - 1 characters, always terminated),
// putting text in place of the first "%s" and one '%' for each "%%"; every
// other '%' sequence, a second "%s" included, is copied as it stands. Returns
// the length written.
size_t FormatOneString(char* out, size_t size, const char* format, const char* text);
