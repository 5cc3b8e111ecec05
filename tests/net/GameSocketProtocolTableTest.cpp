// The game packet handler table: typed entries for 0..49 and the default for every other type byte.
#include <gtest/gtest.h>

#include "net/CGameSocketProtocolTable.h"

namespace {

// Neither handler is called here; the tests compare their addresses only.
int DefaultHandler(int, const uint8_t*) { return 0; }
int TypedHandler(int, const uint8_t*) { return 1; }

TEST(GameSocketProtocolTable, UnsetAndOutOfRangeTypesReachTheDefault) {
  CGameSocketProtocolTable::SetPacketProcessor(&DefaultHandler);
  CGameSocketProtocolTable table;
  // The table took its default when it was built, so clearing the static processor no longer
  // affects it and leaves the next test, which expects none, a clean start.
  CGameSocketProtocolTable::SetPacketProcessor(nullptr);
  table.SetHandler(49, &TypedHandler);
  table.SetHandler(50, &TypedHandler);  // no such entry: ignored
  table.SetHandler(-1, &TypedHandler);
  struct Case {
    int8_t type;
    GamePacketHandler want;
  };
  // As int8_t, 0x90 is -112, so types below zero are covered as well as those above 49.
  const Case cases[] = {
      {0, &DefaultHandler},  {48, &DefaultHandler},   {49, &TypedHandler},
      {50, &DefaultHandler}, {100, &DefaultHandler},  {static_cast<int8_t>(0x90), &DefaultHandler},
      {-1, &DefaultHandler},
  };
  for (const Case& c : cases) EXPECT_EQ(table.Find(c.type), c.want) << "type " << int(c.type);
}

TEST(GameSocketProtocolTable, NoProcessorMeansNoHandler) {
  CGameSocketProtocolTable table;
  EXPECT_EQ(table.Find(3), nullptr);
}

}  // namespace
