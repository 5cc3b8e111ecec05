// Shared by the event-table tests: tables built by the writers and held in a table's own list, the game state's event flags, the frame rate and the look flag.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/LogCapture.h"

namespace eventtest {

// The payload as the table "events.dat" of the table's own list.
inline void Provide(CCscvTable& table, const std::vector<uint8_t>& payload) {
  hgtools::ContainerWriter list;
  list.Add("events", "", payload);
  table.Storage().Assign(list.Bytes());
}

class EventTableTest : public ::testing::Test {
 protected:
  EventTableTest() : frameRate_(CurrentGameContext().frameRate) {
    Global::GetInstance()->eventFlags = new FlagSet();
  }
  ~EventTableTest() override {
    Global::DeleteInstance();
    CurrentGameContext().frameRate = frameRate_;
    SetLookFlag(false);
  }
  FlagSet& Flags() { return *Global::GetInstance()->eventFlags; }

  hgtools::LogCapture log_;

 private:
  int frameRate_;
};

}  // namespace eventtest
