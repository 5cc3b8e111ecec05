// Writes the companion list "FriendList.dat" ("tagFriendTbl" rows).
#pragma once

#include <cstdint>

#include "modes/dori/root/DoriRootRecords.h"
#include "tools/writers/RecordTableWriter.h"

namespace hgtools {

class FriendListWriter : public RecordTableWriter<tagFriendTbl> {
 public:
  // A companion that joins the battles once the item's flag (200 + id) is set;
  // the rest of the row is zero.
  tagFriendTbl& Add(int32_t item);
};

}  // namespace hgtools
