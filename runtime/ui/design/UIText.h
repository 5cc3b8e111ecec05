// Copying texts from design data that were once passed through a formatted print with no arguments.
#pragma once

#include <cstddef>

// Copies text into buffer (cut to size - 1, always terminated), turning each
// doubled percent sign into one and leaving every other character as written,
// so data never acts as a format. Null text copies as empty.
void CopyPercentLiteral(char* buffer, size_t size, const char* text);
