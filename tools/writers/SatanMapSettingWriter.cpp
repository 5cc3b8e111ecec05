// The evil-lord stage table writer.
#include "tools/writers/SatanMapSettingWriter.h"

#include <stdexcept>
#include <string>

#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

// A list text into its field, refused rather than cut: a cut list would name other stages.
template <size_t N>
void SetList(char (&field)[N], const std::string& text) {
  // A text as long as the field is refused too, since the ending zero needs a place: a field of 16
  // takes at most 15 characters.
  if (text.size() >= N) throw std::length_error("stage list does not fit its field: " + text);
  SetText(field, text);
}

}  // namespace

SATAN_MAPSETTING& SatanMapSettingWriter::Add(int32_t stage, std::string_view title) {
  SATAN_MAPSETTING row{};
  row.stage = stage;
  SetText(row.title, title);
  // The zeroed row would name bit 0, so -1 is set to say there is none.
  row.honourBit = -1;
  return AddRow(row);
}

void SatanMapSettingWriter::SetNeighbours(SATAN_MAPSETTING& row,
                                          std::initializer_list<std::pair<char, int32_t>> links) {
  // The whole list is built and checked before the row is touched, so a bad letter or a list that
  // is too long leaves the old neighbours in place.
  std::string text;
  for (const auto& [letter, stage] : links) {
    if (std::string_view("urdl").find(letter) == std::string_view::npos) {
      throw std::invalid_argument(std::string("no such direction letter: ") + letter);
    }
    if (!text.empty()) text.push_back('|');
    text += std::string(1, letter) + "_" + std::to_string(stage);
  }
  SetList(row.neighbours, text);
}

void SatanMapSettingWriter::SetOpenList(SATAN_MAPSETTING& row, std::initializer_list<int32_t> stages) {
  std::string text;
  for (int32_t stage : stages) {
    // The bar goes before each stage but the first, so {3, 5} becomes "3|5" and an empty list an
    // empty text.
    if (!text.empty()) text.push_back('|');
    text += std::to_string(stage);
  }
  SetList(row.openList, text);
}

}  // namespace hgtools
