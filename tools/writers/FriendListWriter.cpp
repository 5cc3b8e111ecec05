// Companion rows.
#include "tools/writers/FriendListWriter.h"

namespace hgtools {

tagFriendTbl& FriendListWriter::Add(int32_t item) {
  tagFriendTbl row{};
  row.item = item;
  return AddRow(row);
}

}  // namespace hgtools
