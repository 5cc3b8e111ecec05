// The animation-table writer.
#include "tools/writers/AnimationTableWriter.h"

#include <algorithm>
#include <cstring>

#include "tools/writers/TextField.h"

namespace hgtools {

// The row starts zeroed, so fields that a frame does not set stay 0. The turn is copied as raw
// float bits into the spare bytes, without conversion to another type.
tagAnimationTable AnimationTableWriter::Row(std::string_view name, const AnimationFrame& frame) {
  tagAnimationTable row{};
  SetText(row.name, name);
  row.u = frame.u;
  row.v = frame.v;
  row.w = frame.w;
  row.h = frame.h;
  std::copy(frame.owner.begin(), frame.owner.end(), row.owner);
  std::memcpy(row.unused48, &frame.turn, sizeof frame.turn);
  row.hold = frame.hold;
  row.type = frame.type;
  row.event = frame.event;
  return row;
}

AnimationTableWriter& AnimationTableWriter::Add(std::string_view name, std::initializer_list<AnimationFrame> frames) {
  return Add(name, std::span(frames.begin(), frames.size()));
}

// Only the first row gets the name; the empty names of the others keep them part of the same run.
// An empty span adds no row, so its name is lost.
AnimationTableWriter& AnimationTableWriter::Add(std::string_view name, std::span<const AnimationFrame> frames) {
  bool first = true;
  for (const AnimationFrame& frame : frames) {
    AddRow(Row(first ? name : std::string_view{}, frame));
    first = false;
  }
  return *this;
}

AnimationTableWriter& AnimationTableWriter::AddRow(const tagAnimationTable& row) {
  table_.AddRecord(row);
  return *this;
}

}  // namespace hgtools
