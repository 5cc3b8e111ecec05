// CSaveFileJob: one save-file job record (read, write or nothing) and its execution against the cloud store.
#pragma once

#include "runtime/save/SaveJobPort.h"

class RemoteStorage;

struct CSaveFileJob : SaveJobSpec {
  static constexpr size_t kFileNameSize = 256;
  char fileName[kFileNameSize] = {};

  // Runs the job at once: a read takes exactly the job's size of bytes from
  // the job's file in its folder into the buffer, a write stores the buffer
  // there. False on any failure (one log line), and for a job of kind 2.
  static bool Execute(const CSaveFileJob& job, RemoteStorage* storage);
};
