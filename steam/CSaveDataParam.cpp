// The save descriptor: its defaults, the configured key and the job run.
#include "steam/CSaveDataParam.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "compat/Log.h"

namespace {

// Reads the save key from the environment and prepares the save job that the game fills in and
// runs. The constructor puts the given key, the names and the default sizes into the prepared job;
// SubmitPreparedJob copies that job into the running one and executes it before returning.
constexpr const char* kKeyVariable = "HOURGLASS_SAVE_KEY";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

SaveDataKey ConfiguredSaveDataKey() {
  SaveDataKey key{};
  const char* text = std::getenv(kKeyVariable);
  if (text == nullptr || *text == '\0') return key;
  std::string_view digits(text);
  SaveDataKey parsed{};
  // The length is checked before any digit is read, which keeps index 2 * i + 1 inside the text.
  bool good = digits.size() == key.size() * 2;
  for (size_t i = 0; good && i < key.size(); ++i) {
    const int high = HexDigit(digits[2 * i]);
    const int low = HexDigit(digits[2 * i + 1]);
    good = high >= 0 && low >= 0;
    // The first digit is the high half: "a7" gives 10 and 7, so 167. After a bad digit the loop
    // ends and parsed is dropped whole.
    parsed[i] = static_cast<uint8_t>(high << 4 | low);
  }
  if (!good) {
    compat::LogLine("%s: not 32 hex digits; the save-data key stays zero", kKeyVariable);
    return key;
  }
  return parsed;
}

CSaveDataParam::CSaveDataParam(const SaveDataKey& key) : codeMap(MakeSaveTextCodeMap()) {
  std::memcpy(prepared.key, key.data(), key.size());
  prepared.kind = SaveJobSpec::kWrite;
  std::snprintf(prepared.fileName, sizeof prepared.fileName, "%s", fileName);
  std::snprintf(prepared.productCode, sizeof prepared.productCode, "%s", productCode);
  prepared.dataName = CSaveFileJob::kDataName;
  prepared.bufferSize = CSaveFileJob::kInitialSize;
  prepared.dataSize = CSaveFileJob::kInitialSize;
  prepared.folderSet = 1;
}

bool CSaveDataParam::SubmitPreparedJob() {
  running = prepared;
  // A failed run leaves jobDone as it was, so a flag from an earlier job stays set unless
  // ClearJobDone was called first.
  if (!running.Execute()) return false;
  jobDone = 1;
  return true;
}

void CSaveDataParam::ConvertText(const char* text, char* destination, size_t size) {
  ConvertSaveText(text, destination, codeMap, static_cast<int>(size));
}
