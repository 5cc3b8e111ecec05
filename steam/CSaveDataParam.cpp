// The save system's job submission.
#include "steam/CSaveDataParam.h"

bool CSaveDataParam::SubmitPreparedJob() {
  running = prepared;
  if (!CSaveFileJob::Execute(running, storage_)) return false;
  jobDone = 1;
  return true;
}

void CSaveDataParam::ConvertText(const char* text, char* destination, size_t size) {
  ConvertSaveText(text, destination, textCodes, size);
}
