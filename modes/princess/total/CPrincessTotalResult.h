// CPrincessTotalResult: the princess mode's total result (scene 76): the run's final class, clear ratio and sums in one window, then back to the mode select.
#pragma once

#include <cstdint>

#include "modes/princess/total/PrincessRunTotals.h"
#include "modes/princess/ui/CPrincessUICtr.h"

class CPrincessZemra;

class CPrincessTotalResult : public CPrincessUICtr {
 public:
  static constexpr int kSceneId = 76;
  static constexpr const char* kDesign = "PrincessTotalResult";
  static constexpr int kTitleSceneId = 10;
  static constexpr int32_t kModeSelect = 8;  // the title control's request for its mode selection
  // The class names follow this row of the string list's row-read sub-table
  // (class c is the row c after it); the rank marks start at the row
  // "RankMark" of the system sub-table (class c is the row c - 1 from it).
  static constexpr int kClassSubTable = 3;
  static constexpr const char* kClassBaseRow = "PrincessClass";
  static constexpr int kRankMarkSubTable = 0;
  static constexpr const char* kRankMarkRow = "RankMark";
  // The window's children the texts go into.
  static constexpr const char* kClassNode = "Class";
  static constexpr const char* kStarsNode = "Stars";
  static constexpr const char* kRatioNode = "Ratio";
  static constexpr const char* kTimeNode = "Time";
  static constexpr const char* kScoreNode = "Score";
  static constexpr const char* kCorpseNode = "Corpse";

  CPrincessTotalResult();

  // The window, the sums from the save's records into it, and the top
  // class's bit into the save block.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;

  const PrincessRunTotals& Totals() const { return totals_; }
  CPrincessZemra* Root() const { return root_; }

  // A class's name and rank mark; empty when the string list lacks the row.
  static const char* ClassName(int32_t cls);
  static const char* RankMark(int32_t cls);

 private:
  // Any answer ends the mode: layers 2 to 4 emptied, the title control asked
  // for the mode select.
  bool Leave();

  CPrincessZemra* root_ = nullptr;
  PrincessRunTotals totals_;
};
