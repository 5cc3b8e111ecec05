// VersusResultRows: the member list of the versus result scene, which a leaving player's hero is taken out of.
#pragma once

#include <cstdint>

class CCharDori;

struct VersusResultRows {
  static constexpr int kRows = 4;
  CCharDori* heroes[kRows] = {};
  uint64_t steamIds[kRows] = {};
  // Rows holding a hero.
  int32_t count = 0;
  int32_t cursor = 0;
  // The first row holding a hero (kRows when none): 1 when nobody won.
  int32_t firstUsed = 0;
};

// Takes the hero out of the list; nothing for null or a hero not listed. The
// cursor never stays on an empty row or at -1.
void RemovePlayerSlot(VersusResultRows* list, CCharDori* hero);

// A scene that keeps result rows, so that the root can take a leaving player out of them.
class VersusResultRowsHolder {
 public:
  virtual ~VersusResultRowsHolder() = default;
  virtual VersusResultRows* ResultRows() = 0;
};
