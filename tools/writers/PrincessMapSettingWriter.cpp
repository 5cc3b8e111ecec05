// The princess stage table writer.
#include "tools/writers/PrincessMapSettingWriter.h"

#include <algorithm>

#include "tools/writers/TextField.h"

namespace hgtools {

// Collects the princess mode's stage rows. Add stores a row with neutral defaults and returns it,
// and the static setters then fill groups of its fields in any order, since none depends on
// another. The reference holds until the next Add, so complete a stage before adding the following
// one.
PRINCESS_MAPSETTING& PrincessMapSettingWriter::Add(int32_t stage, std::string_view caption, std::string_view mapFile,
                                                   PRINCESS_MAPSETTING::ScrollDirection direction) {
  PRINCESS_MAPSETTING row{};
  row.stage = stage;
  SetText(row.caption, caption);
  SetText(row.mapFile, mapFile);
  row.scrollDirection = direction;
  row.pictureScale = 1.0f;
  row.featureKind = 1;
  // A zeroed slot would hold 0, which is not negative and so would not mean "no stage needed".
  std::fill(std::begin(row.requiredStages), std::end(row.requiredStages), -1);
  return AddRow(row);
}

void PrincessMapSettingWriter::SetScripts(PRINCESS_MAPSETTING& row, std::string_view outward, std::string_view back,
                                          std::string_view script) {
  SetText(row.outwardEvents, outward);
  SetText(row.returnEvents, back);
  SetText(row.stageScript, script);
}

void PrincessMapSettingWriter::SetEventLabels(PRINCESS_MAPSETTING& row, std::string_view before,
                                              std::string_view after) {
  SetText(row.preEventLabel, before);
  SetText(row.postEventLabel, after);
}

void PrincessMapSettingWriter::SetThresholds(PRINCESS_MAPSETTING& row, const std::array<int32_t, 4>& seconds,
                                             const std::array<int32_t, 4>& knightsLost,
                                             const std::array<int32_t, 4>& score) {
  // The values are copied in the order given, with no sorting or checking, so the caller must
  // supply them loosest first.
  std::copy(seconds.begin(), seconds.end(), row.timeThresholds);
  std::copy(knightsLost.begin(), knightsLost.end(), row.knightsLostThresholds);
  std::copy(score.begin(), score.end(), row.scoreThresholds);
}

void PrincessMapSettingWriter::SetDetail(PRINCESS_MAPSETTING& row, int line, std::string_view text) {
  // Lines count from 0. An index outside the array is ignored without an error: with eight lines,
  // 8 leaves the row unchanged.
  if (line < 0 || line >= static_cast<int>(std::size(row.details))) return;
  SetText(row.details[line], text);
}

}  // namespace hgtools
