// Writes animation tables ("tagAnimationTable" rows): named runs of frames.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/tables/TableRecords.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {

// One frame: its rectangle, how long it is held and what follows it.
struct AnimationFrame {
  float u = 0, v = 0, w = 0, h = 0;
  int32_t hold = 0;
  int32_t type = tagAnimationTable::kStop;  // kStop, kEnd, kLoop, kScroll, any other value: the next row
  int32_t event = -1;
  std::array<float, 3> owner{};
  // The first spare word: the knight reads it as the turn of the tool in his hand.
  float turn = 0;
};

class AnimationTableWriter {
 public:
  static constexpr int32_t kNext = 4;  // a type that moves on to the next row

  // An animation: its frames as consecutive rows, the first carrying the name
  // (cut to 19 characters), the others none.
  AnimationTableWriter& Add(std::string_view name, std::initializer_list<AnimationFrame> frames);
  AnimationTableWriter& Add(std::string_view name, std::span<const AnimationFrame> frames);
  // A row as given, for fixtures the helpers above cannot write.
  AnimationTableWriter& AddRow(const tagAnimationTable& row);

  // The row a frame becomes.
  static tagAnimationTable Row(std::string_view name, const AnimationFrame& frame);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(tagAnimationTable)};
};

}  // namespace hgtools
