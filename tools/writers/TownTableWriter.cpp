// Town rows.
#include "tools/writers/TownTableWriter.h"

#include <stdexcept>

#include "tools/writers/TextField.h"

namespace hgtools {
namespace {

// Starts each town row from a zeroed record whose entries hold event -1, meaning no event, then
// fills in the fields of a setting or an object and appends it. Both calls return the reference
// AddRow gives, and SetEntry fills one entry of a row passed to it.
TownTableRow EmptyTownRow(int32_t kind) {
  TownTableRow row{};
  row.kind = kind;
  for (TownTableRow::Entry& entry : row.entries) entry.event = -1;
  return row;
}

}  // namespace

TownTableRow& TownTableWriter::Setting(std::string_view settings, int32_t code) {
  TownTableRow row = EmptyTownRow(0);
  row.picture = code;
  SetText(row.settings, settings);
  return AddRow(row);
}

TownTableRow& TownTableWriter::Object(int32_t kind, int32_t picture, int32_t x, int32_t width) {
  TownTableRow row = EmptyTownRow(kind);
  row.picture = picture;
  row.x = x;
  row.width = width;
  return AddRow(row);
}

void TownTableWriter::SetEntry(TownTableRow& row, int entry, int32_t kind, std::string_view label,
                               std::string_view argument, int32_t event) {
  // Checked before any write, so a bad index leaves the row as it was.
  if (entry < 0 || entry >= TownTableRow::kEntries) throw std::out_of_range("a town row has entries 0 and 1");
  TownTableRow::Entry& target = row.entries[entry];
  target.kind = kind;
  SetText(target.label, label);
  SetText(target.argument, argument);
  target.event = event;
}

}  // namespace hgtools
