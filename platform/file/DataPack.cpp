// One data pack in memory.
#include "platform/file/DataPack.h"

#include <algorithm>

// Drops the entries with the buffer they point into, and parses no further than its end.
void DataPack::Release() {
  BlobList::Free(entries);
  buffer = {};
  size = 0;
}

void DataPack::Parse() {
  size = static_cast<uint32_t>(std::min<size_t>(size, buffer.size()));
  BlobList::Parse(size, buffer.data(), entries);
}
