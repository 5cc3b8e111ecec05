// SaveJobPort: what the save block needs of the save system: a prepared job record to fill, submission, the job-done flag and text conversion.
#pragma once

#include <cstddef>
#include <cstdint>

// The part of a save-file job that the save block fills.
struct SaveJobSpec {
  enum Kind : int { kRead = 0, kWrite = 1, kNone = 2 };
  static constexpr size_t kTitleSize = 128;
  static constexpr size_t kPlayTimeSize = 128;
  static constexpr size_t kDetailSize = 1024;
  static constexpr size_t kFolderSize = 1024;

  int kind = kNone;
  uint8_t* buffer = nullptr;
  uint32_t size = 0;          // bytes to transfer
  uint32_t expectedSize = 0;  // the size the header must state
  char title[kTitleSize] = {};
  char playTime[kPlayTimeSize] = {};
  char detail[kDetailSize] = {};
  char folder[kFolderSize] = {};
};

class SaveJobPort {
 public:
  virtual ~SaveJobPort() = default;

  // The job that the next submission runs.
  virtual SaveJobSpec& PreparedJob() = 0;
  // Copies the prepared job into the running one and carries it out; true when
  // it was accepted and done (the job-done flag is then set).
  virtual bool SubmitPreparedJob() = 0;
  virtual bool IsJobDone() const = 0;
  virtual void ClearJobDone() = 0;
  // Converts a game text into a description field of size bytes (always terminated).
  virtual void ConvertText(const char* text, char* destination, size_t size) = 0;
};
