// The Steam services' narrow cloud-file store answered by the platform's Steam client.
#pragma once

#include <string>

#include "steam/RemoteStorage.h"

class ClientRemoteStorage final : public RemoteStorage {
 public:
  // Cloud file names hold no folders: the game's "SaveData\name" is kept as
  // "SaveData_name" (either separator becomes '_').
  static std::string CloudName(const char* name);

  int32_t FileRead(const char* name, void* data, int32_t size) override;
  bool FileWrite(const char* name, const void* data, int32_t size) override;
};
