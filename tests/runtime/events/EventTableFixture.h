// Shared by the event-table tests: tables built by the writers and held in a table's own list, the game state's event flags, the frame rate and the look flag.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "tests/runtime/events/EventTablePayload.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/LogCapture.h"

namespace eventtest {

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
