// SampleSatanSheet: where each evil-lord sample unit's figures lie on the unit sheet, and the sheet itself.
#pragma once

#include <cstdint>

#include "tools/writers/ImageWriter.h"

namespace hgtools {

// The figure families: the commander, the three summon kinds (also the
// foes' forms of them), guardians, ministers and the recruitable imp.
enum class SampleSatanShape { kLord, kSpeed, kPower, kShot, kGuardian, kMinister, kImp };

// A figure's top-left cell. A walking figure is a block of 4 x 4 cells:
// rows up, right, down, left (the engine's direction order), frames along
// the row; a single figure is one cell drawn the same way in every direction.
struct SampleSatanFigure {
  int32_t u = 0;
  int32_t v = 0;
  bool single = false;
};
inline constexpr int32_t kSampleSatanCell = 32;
inline constexpr int kSampleSatanFrames = 4;
inline constexpr uint32_t kSampleSatanSheetWidth = 1024;
inline constexpr uint32_t kSampleSatanSheetHeight = 512;
// Where the battle draws the lord from while it orders the assault.
inline constexpr int32_t kSampleSatanAssaultPoseU = 224;

// form 0..3 (0..1 for ministers); foe: the enemy side's colours.
SampleSatanFigure SampleSatanFigureOf(SampleSatanShape shape, int form, bool foe = false);
// Single figures 0..31: shots, the restore point, items, attack units.
SampleSatanFigure SampleSatanSingleFigure(int index);
// The whole sheet, tinted for a look: own side green and blue, foes red and
// orange, the commander purple with a crown, ministers blue with a white hat.
ImageWriter SampleSatanUnitSheet(uint32_t tint);

}  // namespace hgtools
