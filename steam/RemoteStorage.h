// RemoteStorage: the cloud file store the save files go to, as narrow as the save jobs use it.
#pragma once

#include <cstdint>

class RemoteStorage {
 public:
  virtual ~RemoteStorage() = default;
  // Reads up to size bytes of the named file into data; the bytes read, 0 when
  // the file is missing or cannot be read.
  virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
  // Replaces the named file with size bytes; false when it could not be stored
  // (the stored file is then unchanged).
  virtual bool FileWrite(const char* name, const void* data, int32_t size) = 0;
};
