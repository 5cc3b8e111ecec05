// SaveJobPort: what the save block needs of the save system: the save-file job record to fill, submission, the job-done flag and text conversion.
#pragma once

#include <cstddef>
#include <cstdint>

// One save-file job: what to do, which file, which memory block with which
// sizes, and the fields of the handheld save interface the record has always
// carried (filled and kept, never read by the file job). A plain record,
// copied as a whole from the prepared job into the running one.
struct SaveJobSpec {
  enum Kind : int32_t { kRead = 0, kWrite = 1, kNone = 2 };
  static constexpr size_t kKeySize = 16;
  static constexpr size_t kFileNameSize = 13;
  static constexpr size_t kProductCodeSize = 13;
  static constexpr size_t kTitleSize = 128;
  static constexpr size_t kSubtitleSize = 128;
  static constexpr size_t kDetailSize = 1024;
  static constexpr size_t kFolderSize = 1024;
  // The handheld interface's slot and language words.
  static constexpr int32_t kDefaultSettings[4] = {17, 19, 18, 16};

  uint8_t key[kKeySize] = {};  // the save-data key of the handheld interface
  int32_t kind = kWrite;
  int32_t words[2] = {};
  int32_t settings[4] = {kDefaultSettings[0], kDefaultSettings[1], kDefaultSettings[2], kDefaultSettings[3]};
  char fileName[kFileNameSize] = {};
  char productCode[kProductCodeSize] = {};
  const char* dataName = nullptr;
  uint8_t* buffer = nullptr;  // the block read into or written from
  int32_t bufferSize = 0;     // the block's size: what the header states, what a cloud load reads
  int32_t dataSize = 0;       // what the file job reads and writes, what a cloud save writes
  char title[kTitleSize] = {};
  char subtitle[kSubtitleSize] = {};
  char detail[kDetailSize] = {};
  uint8_t folderSet = 1;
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
