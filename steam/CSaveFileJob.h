// CSaveFileJob: the save-file job record and its synchronous run against the local save file beside the game.
#pragma once

#include "runtime/save/SaveJobPort.h"

struct CSaveFileJob : SaveJobSpec {
  // The game's local save file (in the save folder the callers set).
  static constexpr const char* kFileName = "YUSHAQX.BIN";
  static constexpr const char* kDataName = "DATA00";
  // The sizes a record has until a caller sets the save block's.
  static constexpr int32_t kInitialSize = 1028;

  // Kind 0 reads, kind 1 writes; any other kind does nothing and gives false.
  // True when the file could be opened.
  bool Execute();
  // Reads data-size bytes of folder + file name (under the game folder) into
  // the buffer; a short file leaves the rest of the buffer as it was. Anything
  // but a regular file is refused (one log line) without waiting on it.
  bool Read();
  // Writes data-size bytes of the buffer to folder + file name, creating the
  // folder: to a temporary file renamed over the old one, so a crash
  // mid-write leaves the old file whole.
  bool Write();
};
