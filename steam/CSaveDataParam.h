// CSaveDataParam: the save system held by the game state: the prepared and running jobs, the job-done flag and the text-code map.
#pragma once

#include <cstdint>

#include "runtime/save/SaveJobPort.h"
#include "steam/CSaveFileJob.h"
#include "steam/SaveTextCodeMap.h"

class RemoteStorage;

class CSaveDataParam final : public SaveJobPort {
 public:
  CSaveDataParam() = default;

  // The store the jobs run against (not owned); null fails every job.
  void SetStorage(RemoteStorage* storage) { storage_ = storage; }

  SaveJobSpec& PreparedJob() override { return prepared; }
  bool SubmitPreparedJob() override;
  bool IsJobDone() const override { return jobDone != 0; }
  void ClearJobDone() override { jobDone = 0; }
  void ConvertText(const char* text, char* destination, size_t size) override;

  CSaveFileJob running;
  uint8_t jobDone = 0;
  SaveTextCodeMap textCodes;
  CSaveFileJob prepared;

 private:
  RemoteStorage* storage_ = nullptr;
};
