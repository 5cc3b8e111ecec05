// Literal copies of design texts.
#include "runtime/ui/design/UIText.h"

// Copies a text while folding doubled percent signs pair by pair, so "100%%" becomes "100%" and
// "%%%" becomes "%%".
void CopyPercentLiteral(char* buffer, size_t size, const char* text) {
  if (buffer == nullptr || size == 0) return;
  size_t out = 0;
  if (text != nullptr) {
    for (size_t in = 0; text[in] != '\0' && out + 1 < size; ++in) {
      buffer[out++] = text[in];
      if (text[in] == '%' && text[in + 1] == '%') ++in;
    }
  }
  buffer[out] = '\0';
}
