// The save editor's rows: the named fields of the save block and the wrapping changes made to them.
#include "devtools/sandbox/SaveEditRow.h"

#include <cstdio>
#include <cstring>

#include "runtime/save/SaveData.h"

namespace saveeditrow {

// Reads and writes through memcpy: the fields are of several widths and the
// 16-bit rows over the 32-bit clear counts take their low half.
template <class T>
T Load(const void* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
template <class T>
void Store(void* at, T v) {
  std::memcpy(at, &v, sizeof v);
}

// Adds in the unsigned type of the same width, so the sum wraps as the field
// does and never overflows a signed type.
template <class Signed, class Unsigned>
void AddWrapping(void* at, int step) {
  const auto sum = static_cast<Unsigned>(static_cast<Unsigned>(Load<Signed>(at)) + static_cast<Unsigned>(step));
  Store<Signed>(at, static_cast<Signed>(sum));
}

struct RowLayout {
  const char* name;
  int32_t type;
  int32_t count;
};

constexpr RowLayout kRowLayouts[SaveEditRow::kRows] = {
    {"[sys] hard_mode", SaveEditRow::kFlag, 1},
    {"-", SaveEditRow::kSeparator, 1},
    {"[sys] doriPlayed", SaveEditRow::kInt16, 1},
    {"[sys] doriClearCnt", SaveEditRow::kInt16, 1},
    {"-", SaveEditRow::kSeparator, 1},
    {"[sys] satanPlayed", SaveEditRow::kInt16, 1},
    {"[sys] satanClearCnt", SaveEditRow::kInt16, 1},
    {"-", SaveEditRow::kSeparator, 1},
    {"[sys] princessPlayed", SaveEditRow::kInt16, 1},
    {"[sys] princessClearCnt", SaveEditRow::kInt16, 1},
    {"-", SaveEditRow::kSeparator, 1},
    {"[sys] knightPlayed", SaveEditRow::kInt16, 1},
    {"[sys] knightClearCnt", SaveEditRow::kInt16, 1},
    {"-", SaveEditRow::kSeparator, 1},
    {"[sys] doriTarnOpen", SaveEditRow::kFlag, 1},
    {"[sys] MusicPlayerOpen", SaveEditRow::kFlag, 1},
    {"-", SaveEditRow::kSeparator, 1},
    {"[sys] GalleryRelease", SaveEditRow::kFlag, 1},
    {"-", SaveEditRow::kSeparator, 1},
    {"[ysh] SATAN KILL COUNT", SaveEditRow::kInt32, 0},
    {"-", SaveEditRow::kSeparator, 1},
    {"[kgt] KNIGHT GUTS", SaveEditRow::kInt32, 0},
    {"[kgt] ScareCrowLevel", SaveEditRow::kInt32, 0},
    {"[kgt] FenceLevel", SaveEditRow::kInt32, 0},
    {"[kgt] MeatLevel", SaveEditRow::kInt32, 0},
    {"[kgt] BombLevel", SaveEditRow::kInt32, 0},
    {"[kgt] TackLevel", SaveEditRow::kInt32, 0},
    {"-", SaveEditRow::kSeparator, 1},
};

}  // namespace saveeditrow

std::string SaveEditRow::Shown() const {
  using saveeditrow::Load;
  if (value == nullptr) return {};
  char text[64];
  switch (type) {
    case kInt32:
      std::snprintf(text, sizeof text, "%d", Load<int32_t>(value));
      return text;
    case kInt16:
      std::snprintf(text, sizeof text, "%d", Load<int16_t>(value));
      return text;
    case kInt8:
      std::snprintf(text, sizeof text, "%d", Load<int8_t>(value));
      return text;
    case kFloat:
      std::snprintf(text, sizeof text, "%f", static_cast<double>(Load<float>(value)));
      return text;
    case kText:
      return static_cast<const char*>(value);
    case kFlag:
      return Load<uint8_t>(value) != 0 ? "true" : "false";
    default:
      return {};
  }
}

void SaveEditRow::Change(int step) {
  using namespace saveeditrow;
  if (value == nullptr || step == 0) return;
  switch (type) {
    case kInt32:
      AddWrapping<int32_t, uint32_t>(value, step);
      break;
    case kInt16:
      AddWrapping<int16_t, uint16_t>(value, step);
      break;
    case kInt8:
      AddWrapping<int8_t, uint8_t>(value, step);
      break;
    case kFloat:
      Store<float>(value, Load<float>(value) + (step > 0 ? 0.5f : -0.5f));
      break;
    case kFlag:
      Store<uint8_t>(value, step > 0 ? 1 : 0);
      break;
    default:
      break;
  }
}

SaveEditRows BuildSaveEditRows(SaveData& save, uint8_t* galleryRelease) {
  // The 16-bit rows over the 32-bit clear counts edit their low half, which on
  // this little-endian block is the field's first two bytes.
  void* const values[SaveEditRow::kRows] = {
      &save.hard_mode,        nullptr, &save.doriPlayed,       &save.doriClearCnt,
      nullptr,                &save.satanPlayed,               &save.satanClearCnt,
      nullptr,                &save.princessPlayed,            &save.princessClearCnt,
      nullptr,                &save.knightPlayed,              &save.knightClearCnt,
      nullptr,                &save.doriTarnOpen,              &save.MusicPlayerOpen,
      nullptr,                galleryRelease,                  nullptr,
      &save.resultCounter,  // the hero's count of evil lords beaten
      nullptr,                &save.knight.guts,               &save.knight.trapLevels[0],
      &save.knight.trapLevels[1], &save.knight.trapLevels[2],  &save.knight.trapLevels[3],
      &save.knight.trapLevels[4], nullptr,
  };
  SaveEditRows rows{};
  for (int i = 0; i < SaveEditRow::kRows; ++i) {
    const saveeditrow::RowLayout& layout = saveeditrow::kRowLayouts[i];
    std::snprintf(rows[i].name, sizeof rows[i].name, "%s", layout.name);
    rows[i].type = layout.type;
    rows[i].value = values[i];
    rows[i].count = layout.count;
  }
  return rows;
}
