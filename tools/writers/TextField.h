// Writing a text into a fixed-size record field: the one helper every writer and sample builder uses.
#pragma once

#include <cstddef>
#include <string_view>

namespace hgtools {

// Cut to fit and always NUL-terminated; the rest of the field is zeroed.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  size_t length = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : '\0';
}

}  // namespace hgtools
