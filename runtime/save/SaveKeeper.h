// SaveKeeper: the live save block with its status, and the read and write jobs that carry it to and from storage.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/save/SaveData.h"
#include "runtime/save/SaveJobPort.h"

// The input's key configuration as the save description copies it.
struct KeyConfigSnapshot {
  static constexpr int kLogicalKeys = 16;
  uint8_t keyCodes[kLogicalKeys] = {};       // by logical key
  int32_t assignmentIds[kLogicalKeys] = {};  // by logical key: 0..11 pad slot, 12..15 a direction
  int32_t padSlots[SaveData::kAssignmentSlots] = {};
};

class SaveKeeper {
 public:
  static constexpr const char* kFolder = "SaveData\\";
  static constexpr const char* kGameTitle = "Hourglass Quest";

  // A new game: the block's records constructed, then every byte zeroed.
  SaveKeeper();

  // The save system the jobs go through (not owned); null refuses every job.
  void SetPort(SaveJobPort* port) { port_ = port; }

  SaveData& Data() { return *live_; }
  const SaveData& Data() const { return *live_; }
  int Status() const { return status_; }
  bool IsJobBusy() const { return jobBusy_; }
  // Lets the scenes update again (a mode's fresh start); a job still running
  // completes as before.
  void ClearJobBusy() { jobBusy_ = false; }

  // Seals the prepared job's buffer: magic, version, the job's expected size,
  // checksum over its size.
  void StampSaveHeader();
  // Sets the status from the prepared job's buffer; nothing for a job of kind
  // 2. After a read, only a block that passes becomes the live progress; any
  // other leaves the live block as it was and is reported in one log line.
  void CheckSaveHeader();
  // Prepares a read job into a separate buffer, cleared first, so a failed or
  // damaged read never touches the live block.
  void InitSaveJob();
  // Takes a block that a caller read into the prepared read job's buffer
  // (bytesRead bytes): a short read or a block failing its header check is
  // refused with one log line and the live block kept; a whole sound block
  // becomes the live block. True when it did.
  bool AdoptRead(int32_t bytesRead);
  // Prepares and submits a read; true when the save system accepted it.
  bool StartSaveLoad();
  // Copies the key code and pad button of each of the twelve button
  // functions into the block; a function no logical key holds keeps its code.
  void StoreKeyConfig(const KeyConfigSnapshot& keys);
  // Fills the completion figures and the description texts, copies the key
  // configuration into the block and prepares a sealed write of the block.
  void MakeSaveDescription(const KeyConfigSnapshot& keys);
  // The description, then the write submitted; true when accepted.
  bool CommitSave(const KeyConfigSnapshot& keys);
  bool CommitSaveJob(const KeyConfigSnapshot& keys) { return CommitSave(keys); }
  // Submits the prepared job as kind 2, which the save system never carries out.
  bool StartSaveJobKind2();
  // When the job is done: clears the flag, checks the header, ends the busy state.
  void CompleteSaveJob();

  // Adds a frame of play time (once per scene update).
  void CountPlayFrame() { ++live_->playFrames; }

 private:
  bool Submit();

  std::unique_ptr<SaveData> live_;
  std::unique_ptr<SaveData> incoming_;  // where reads land until they pass the check
  SaveJobPort* port_ = nullptr;
  int status_ = kSaveEmpty;
  bool jobBusy_ = false;
};
