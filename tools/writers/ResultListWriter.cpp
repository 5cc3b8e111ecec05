// The stage result list writer.
#include "tools/writers/ResultListWriter.h"

#include "tools/writers/TextField.h"

namespace hgtools {

// Collects stage result rows and writes them in the order added, which matters because the first
// row supplies the defaults for the others. Add sets the time limits and returns the stored row,
// which the static setters can complete until the next Add.
tagCscvResultList& ResultListWriter::Add(int32_t stageId, const GradeTimes& gradeTimes) {
  tagCscvResultList row{};
  row.stageId = stageId;
  for (int grade = 0; grade < tagCscvResultList::kGrades; ++grade) row.gradeTime[grade] = gradeTimes[grade];
  // With -1 a row takes its conditions from the defaults row until SetCondition gives it its own.
  row.condition1Kind = row.condition1Value = -1;
  row.condition2Kind = row.condition2Value = -1;
  rows_.push_back(row);
  return rows_.back();
}

void ResultListWriter::SetGradeTitles(tagCscvResultList& row,
                                      const std::array<std::string_view, tagCscvResultList::kGrades>& titles) {
  for (int grade = 0; grade < tagCscvResultList::kGrades; ++grade) SetText(row.gradeTitle[grade], titles[grade]);
}

void ResultListWriter::SetCondition(tagCscvResultList& row, int k, std::string_view name, int32_t kind,
                                    int32_t value) {
  // Only 0 selects the first condition; 1 and every other value write the second.
  if (k == 0) {
    SetText(row.condition1Name, name);
    row.condition1Kind = kind;
    row.condition1Value = value;
  } else {
    SetText(row.condition2Name, name);
    row.condition2Kind = kind;
    row.condition2Value = value;
  }
}

std::vector<uint8_t> ResultListWriter::Bytes() const {
  TableWriter table(tagCscvResultList::kRecordSize);
  for (const tagCscvResultList& row : rows_) table.AddRecord(row);
  return table.Bytes();
}

}  // namespace hgtools
