// The stage result record.
#include "steam/tagStats.h"

void tagStats::Init() {
  stage = 0;
  clearTime = 0;
  level = 0;
  gold = 0;
  steps = 0;
  goldGiven = 0;
  ghost = 0;
  hametsu = 0;
  uploaded = 0;
}
