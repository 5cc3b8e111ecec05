// CSaveDataParam: the save descriptor the game state holds: the names, the running and prepared save-file jobs, the done flag and the text-code map.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/save/SaveJobPort.h"
#include "steam/CSaveFileJob.h"
#include "steam/ConvertSaveText.h"

using SaveDataKey = std::array<uint8_t, SaveJobSpec::kKeySize>;

// The configured save-data key: HOURGLASS_SAVE_KEY as 32 hex digits; all zero
// when unset, and all zero with one log line when malformed.
SaveDataKey ConfiguredSaveDataKey();

class CSaveDataParam final : public SaveJobPort {
 public:
  static constexpr const char* kProductCode = "HOURGLASS";
  static constexpr const char* kDummyName = "dummySaveData";
  static constexpr const char* kEmptyValue = "non Value";

  // The names, a clear done flag, the code map and the prepared job's
  // defaults; the prepared job's buffer is left for the callers.
  explicit CSaveDataParam(const SaveDataKey& key = {});

  SaveJobSpec& PreparedJob() override { return prepared; }
  // Copies the prepared job into the running one and runs it; the done flag
  // is set when it succeeded.
  bool SubmitPreparedJob() override;
  bool IsJobDone() const override { return jobDone != 0; }
  void ClearJobDone() override { jobDone = 0; }
  void ConvertText(const char* text, char* destination, size_t size) override;

  const char* fileName = CSaveFileJob::kFileName;
  const char* productCode = kProductCode;
  const char* dummyName = kDummyName;
  const char* emptyValue = kEmptyValue;
  CSaveFileJob running;
  uint8_t jobDone = 0;
  SaveTextCodeMap codeMap;
  CSaveFileJob prepared;
};
