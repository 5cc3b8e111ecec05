// The princess sample mode's window designs: the five message windows, the script's choice window, the battle's pause choices and the empty design of the windows that draw nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace hgtools {

class SampleTree;

// The design table's file, named in the design list.
inline constexpr const char* kSamplePrincessDesignFile = "UI_Princess.dat";
// The choice window's answers, in column order.
inline constexpr int kSamplePrincessChoiceAnswers = 2;
// The battle's pause choice and its retry and retire confirmations.
inline constexpr const char* kSamplePrincessPauseDesigns[3] = {"PrincessPauseOnGame", "PrincessPauseRetry",
                                                                "PrincessPauseRetire"};

class UIDesignTableWriter;

// A choice: the frame at `at` of columns x rows cells, the prompt line
// "NULL", the answers "Column00", "Column01"... (each answer's work is the
// value it answers: the first answer's value, then one more per column), then
// the cursor offset and the picture it carries to the left of the chosen line.
struct SamplePrincessChoice {
  const char* design;
  const char* at;
  int columns;
  int rows;
  const char* prompt;
  std::vector<const char*> answers;
  int firstValue;
};
void AddPrincessChoiceWindow(UIDesignTableWriter& table, const SamplePrincessChoice& choice);

// The designs of the mode's scenes, each scene's own file adding them to the table.
void AddSamplePrincessEntryDesigns(UIDesignTableWriter& table);
void AddSamplePrincessSelectDesigns(UIDesignTableWriter& table);
void AddSamplePrincessResultDesigns(UIDesignTableWriter& table);
void AddSamplePrincessGameOverDesigns(UIDesignTableWriter& table);

std::vector<uint8_t> SamplePrincessDesigns();
void BuildSamplePrincessDesigns(SampleTree& tree);

}  // namespace hgtools
