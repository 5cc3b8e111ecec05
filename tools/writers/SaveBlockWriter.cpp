// Sealed save blocks.
#include "tools/writers/SaveBlockWriter.h"

#include <memory>

#include "runtime/save/SaveData.h"

namespace hgtools {

// Builds a zeroed block, lets fill change it and stamps the header last, so that the checksum
// matches the final contents.
std::vector<uint8_t> SealedSaveBlock(const std::function<void(SaveData&)>& fill) {
  auto block = std::make_unique<SaveData>();
  block->Zero();
  if (fill) fill(*block);
  SaveHeader::Stamp(block->Bytes(), SaveData::kSize, SaveData::kSize);
  return {block->Bytes(), block->Bytes() + SaveData::kSize};
}

}  // namespace hgtools
