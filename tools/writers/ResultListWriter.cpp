// The stage result list writer.
#include "tools/writers/ResultListWriter.h"

#include "tools/writers/TextField.h"

namespace hgtools {

tagCscvResultList& ResultListWriter::Add(int32_t stageId, const GradeTimes& gradeTimes) {
  tagCscvResultList row{};
  row.stageId = stageId;
  for (int grade = 0; grade < tagCscvResultList::kGrades; ++grade) row.gradeTime[grade] = gradeTimes[grade];
  row.condition1Kind = row.condition1Value = -1;
  row.condition2Kind = row.condition2Value = -1;
  rows_.push_back(row);
  return rows_.back();
}

void ResultListWriter::SetGradeTitles(tagCscvResultList& row,
                                      const std::array<std::string_view, tagCscvResultList::kGrades>& titles) {
  for (int grade = 0; grade < tagCscvResultList::kGrades; ++grade) SetText(row.gradeTitle[grade], titles[grade]);
}

std::vector<uint8_t> ResultListWriter::Bytes() const {
  TableWriter table(tagCscvResultList::kRecordSize);
  for (const tagCscvResultList& row : rows_) table.AddRecord(row);
  return table.Bytes();
}

}  // namespace hgtools
