// CPrincessMenu (scene 66): the princess mode's way in: the first start sets up the mode's save record and goes to the name entry, every later start goes to the stage select.
#pragma once

#include <cstdint>

#include "modes/princess/ui/CPrincessUICtr.h"

struct PrincessSaveRecord;

class CPrincessMenu : public CPrincessUICtr {
 public:
  static constexpr int kSceneId = 66;
  static constexpr int kEntrySceneId = 67;
  static constexpr int kStageSelectSceneId = 69;
  // What a first start gives when the balance rows are not there.
  static constexpr const char* kGoldRow = "Init";
  static constexpr const char* kKnightRow = "KnightSupply";
  static constexpr int32_t kDefaultGold = 300;
  static constexpr int16_t kDefaultKnights = 100;

  CPrincessMenu();

  // Decides and asks at once: the next scene replaces the menu on the next frame.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;

  // A first start: the started bit, picture variant 0, the gold and knights of
  // the balance rows, the fewest-lost and best-time records emptied and every
  // event flag cleared; the best classes and scores stay.
  static void FirstStart(PrincessSaveRecord& save);
};
