// The reading of a "key=value" token of a stage record's text.
#include "modes/dori/root/FieldTokens.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// Reads numbers from tokens by plain prefix match, so the key carries its own "=": "timestop=" on
// "timestop=1" stores 1, and a mismatch leaves the value untouched.
bool ReadKeyValue(const char* token, const char* key, int32_t* value) {
  const size_t keyLength = std::strlen(key);
  if (token == nullptr || std::strncmp(token, key, keyLength) != 0) return false;
  *value = ReadClampedNumber(token + keyLength);
  return true;
}

int32_t ReadClampedNumber(const char* text) {
  // strtoll saturates at the long long limits, so longer digit runs still clamp correctly:
  // 99999999999 gives 2147483647.
  const long long number = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(number, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
