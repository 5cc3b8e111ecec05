// The evil-lord sample texts of the string list: scenario titles, ranks, campaign grades, summon kinds and the battle scripts' lines.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sample/SampleSatan.h"

namespace hgtools {

std::vector<SampleSatanText> SampleSatanTexts() {
  return {
      // The world map's scenario line of each stage ("Scenario_%02d").
      {"Scenario_01", "Chapter 1: The Meadow"},
      {"Scenario_02", "Chapter 2: The Border"},
      {"Scenario_03", "Chapter 3: The Road"},
      {"Scenario_04", "Chapter 4: The Castle"},
      // A stage's rank 1..5 ("SatanResultHonor%02d").
      {"SatanResultHonor01", "D"},
      {"SatanResultHonor02", "C"},
      {"SatanResultHonor03", "B"},
      {"SatanResultHonor04", "A"},
      {"SatanResultHonor05", "S"},
      // The campaign's grade 1..5 ("SatanTotalResultHonor%02d").
      {"SatanTotalResultHonor01", "Petty Tyrant"},
      {"SatanTotalResultHonor02", "Dark Baron"},
      {"SatanTotalResultHonor03", "Shadow Duke"},
      {"SatanTotalResultHonor04", "Demon King"},
      {"SatanTotalResultHonor05", "Lord of Darkness"},
      // The summon kind last used ("SmmonType%02d"), in key order.
      {"SmmonType00", "Bats"},
      {"SmmonType01", "Golems"},
      {"SmmonType02", "Witches"},
      // The battle scripts' lines.
      {"SatanS00_Opening1", "The minister is hiding nearby."},
      {"SatanS00_Opening2", "Walk into him and he is yours!"},
      {"SatanS00_Hint", "Summon with the summon keys; power refills by itself."},
      {"SatanS01_Opening1", "The vizier runs at the sight of you."},
      {"SatanS01_Opening2", "Corner him against the walls."},
      {"SatanS01_Hint", "Bring points to the goddess to turn back the hourglass."},
      {"SatanS02_Opening1", "A champion blocks the road."},
      {"SatanS02_Opening2", "Defeat him, or reach the minister behind him."},
      {"SatanS02_Hint", "Golems beat bats, bats beat witches, witches beat golems."},
      {"SatanS03_Opening1", "The castle's last defenders await."},
      {"SatanS03_Opening2", "Take both ministers and the kingdom falls."},
      {"SatanS03_Hint", "Pick up a Big-4 stone and unleash it."},
      {"SatanReplay", "Back again? Show them no mercy."},
      {"SatanReinforce", "Enemy reinforcements!"},
      {"SatanHalfTime", "Half of the time is gone."},
      {"SatanHurry", "Hurry, my lord!"},
      {"SatanStageClear", "Victory!"},
      {"SatanLastEnemy", "The last enemy falls!"},
      {"SatanBig4_00", "Flames, rise!"},
      {"SatanBig4_01", "Thorns, guard me!"},
      {"SatanBig4_02", "Swarm, devour them!"},
      {"SatanBig4_03", "Waters, break the ground!"},
  };
}

}  // namespace hgtools
