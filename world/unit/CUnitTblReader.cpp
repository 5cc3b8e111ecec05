// Loading a unit table and turning its rows into unit records.
#include "world/unit/CUnitTblReader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "compat/Log.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/WholeNumber.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Turns the fixed-size rows of a unit table into an array of records once and answers lookups from
// it. The name tables and the extra factory must be set before Load, because conversion reads them
// row by row and nothing is converted again later. Load checks the row size, then Convert fills
// the records, with RowTexts turning flag, terrain and box texts into numbers. Children are tied
// to parents in two passes: LinkToParent notes indices and counts in link, and LinkChildren builds
// the pointer lists from them. Lookups answer nothing until Load has finished.
UnitExtraFactory g_extraFactory = nullptr;

constexpr const char* kSeparator = "|";
constexpr int kUnitMaskBits = 32;

// A text field of a row inside the table, up to its terminator or its end.
std::string_view FieldView(const uint8_t* rowBytes, size_t offset, size_t size) {
  const char* field = reinterpret_cast<const char*>(rowBytes + offset);
  // The length is capped at the field size, so a field filled to its last byte gives a view of the
  // whole field and does not run into the next one.
  return {field, strnlen(field, size)};
}

// A row's text field as a terminated string: data may fill a field to its last byte.
template <size_t N>
struct FieldText {
  // The extra byte of text holds the terminator: a 128-byte field without a zero yields 128
  // characters and a zero at index 128.
  explicit FieldText(const char (&field)[N]) {
    const size_t length = strnlen(field, N);
    std::memcpy(text, field, length);
    text[length] = '\0';
  }
  char text[N + 1];
};

}  // namespace

// Splits the texts in two fixed buffers.
class CUnitTblReader::RowTexts {
 public:
  // The OR of the values of the flags the text names; tokens naming none add nothing.
  int32_t FlagMask(const char* text, std::span<const char* const> names, std::span<const int32_t> values) {
    // Collected unsigned so that a flag in the top bit combines like the others. A token takes the
    // value of the first equal name only, and values must be at least as long as names.
    uint32_t mask = 0;
    for (int t = 0, count = Split(text); t < count; ++t) {
      const char* token = splitter_.GetToken(t);
      for (size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(token, names[i]) == 0) {
          mask |= static_cast<uint32_t>(values[i]);
          break;
        }
      }
    }
    return static_cast<int32_t>(mask);
  }

  // Bit i for each token equal to terrain name i.
  int32_t TerrainMask(const char* text, std::span<const char* const> names) {
    uint32_t mask = 0;
    for (int t = 0, count = Split(text); t < count; ++t) {
      const char* token = splitter_.GetToken(t);
      // The bound of 32 keeps the shift inside the mask; terrain names beyond it get no bit. There
      // is no break here, so a name listed at positions 0 and 2 sets both bits, giving 5.
      for (size_t i = 0; i < names.size() && i < kUnitMaskBits; ++i) {
        if (std::strcmp(token, names[i]) == 0) mask |= 1u << i;
      }
    }
    return static_cast<int32_t>(mask);
  }

  // "x|y|z": a box x wide on either side, y deep on either side, z high.
  UnitBox Box(const char* text) {
    splitter_.SetTextBuf(copy_, text, work_, sizeof copy_, sizeof work_);
    const Vec3 extent = splitter_.ParseVec3(kSeparator);
    // The text "10|6|40" becomes left -10, top -6, right 10, bottom 6, low 0 and high 40.
    return {-extent.x, -extent.y, extent.x, extent.y, 0.0f, extent.z};
  }

 private:
  int Split(const char* text) {
    // Both buffers are reused for every text, so the tokens of one text must be consumed before
    // the next is split. Their 512 bytes exceed the longest field, 128 characters and a
    // terminator.
    splitter_.SetTextBuf(copy_, text, work_, sizeof copy_, sizeof work_);
    return splitter_.Split(kSeparator);
  }

  CTextSplitter splitter_;
  char copy_[512];
  char work_[512];
};

void SetUnitExtraFactory(UnitExtraFactory factory) { g_extraFactory = factory; }

const UnitRecord* UnitRecord::Child(int n) const {
  return n >= 0 && n < ChildCount() ? children[static_cast<size_t>(n)] : nullptr;
}

CUnitTblReader::CUnitTblReader() = default;

CUnitTblReader::~CUnitTblReader() = default;

void CUnitTblReader::SetFlagTable(const char* const* names, const int32_t* values, int count) {
  // A missing array or a count of zero or less counts as no table at all, which also switches
  // ConvertRow to raw kinds and extras.
  const bool given = names != nullptr && values != nullptr && count > 0;
  flagNames_ = given ? std::span(names, static_cast<size_t>(count)) : std::span<const char* const>();
  flagValues_ = given ? std::span(values, static_cast<size_t>(count)) : std::span<const int32_t>();
}

void CUnitTblReader::SetTerrainList(const char* const* names, int count) {
  terrainNames_ = names != nullptr && count > 0 ? std::span(names, static_cast<size_t>(count))
                                                : std::span<const char* const>();
}

void CUnitTblReader::SetNameTables(const UnitNameTables& tables) {
  // Cut to the shorter of the two lists, so each flag name that remains has a value at the same
  // index.
  const size_t flags = std::min(tables.flagNames.size(), tables.flagValues.size());
  flagNames_ = tables.flagNames.first(flags);
  flagValues_ = tables.flagValues.first(flags);
  terrainNames_ = tables.terrainNames;
}

bool CUnitTblReader::Load(const char* fileName) {
  // A loaded reader returns true whatever file is named. A failed load leaves loaded_ at 0, so a
  // later call tries again.
  if (IsLoaded()) return true;
  if (!table_.Load(fileName)) {
    compat::LogLine("unit table \"%s\" not found; no units", fileName != nullptr ? fileName : "");
    return false;
  }
  // Rows of another size cannot be read with this layout: the table logs the
  // refusal and drops its data.
  if (!table_.CheckRecordSize(kRecordSize, kStructTag, fileName)) return false;
  Convert();
  if (badKinds_ > 0) {
    compat::LogLine("unit table \"%s\": %d rows name a kind outside the %zu-entry flag table; they get kind 0",
                    fileName, badKinds_, flagNames_.size());
  }
  if (orphans_ > 0) {
    compat::LogLine("unit table \"%s\": %d child rows have no parent of another category; they join no unit",
                    fileName, orphans_);
  }
  // Set last, so the lookups and GetCount never see a half-converted table.
  loaded_ = 1;
  return true;
}

void CUnitTblReader::Convert() {
  count_ = static_cast<int32_t>(table_.GetNum());
  // Allocated once at its final size: children lists hold pointers into this array, and growing it
  // would leave them dangling.
  records_ = std::make_unique<UnitRecord[]>(static_cast<size_t>(count_));
  badKinds_ = 0;
  orphans_ = 0;
  RowTexts texts;
  for (int r = 0; r < count_; ++r) {
    ConvertRow(table_.GetData(static_cast<uint32_t>(r)), r, texts);
    // Linking right after the row's conversion works because the search covers earlier rows only,
    // and those are already filled in. A parent must therefore stand before its children in the
    // table.
    if (records_[static_cast<size_t>(r)].IsChild()) LinkToParent(r);
  }
  LinkChildren();
}

void CUnitTblReader::ConvertRow(const uint8_t* rowBytes, int index, RowTexts& texts) {
  UNIT_TBL row;
  // Copied out instead of cast in place, so the row's alignment inside the table does not matter.
  std::memcpy(&row, rowBytes, sizeof row);
  UnitRecord& record = records_[static_cast<size_t>(index)];
  const FieldText hitNames(row.hitNames);
  const FieldText secondNames(row.secondNames);
  const FieldText terrainNames(row.terrainNames);
  const FieldText boxText(row.boxText);

  record.index = index;
  record.id = row.id;
  // Stops at 31 characters to leave room for the terminator. FindUnitByName compares with this
  // shortened name, so a 40-character name in the table is found only by its first 31 characters.
  const size_t nameLength = strnlen(row.name, sizeof record.name - 1);
  std::memcpy(record.name, row.name, nameLength);
  record.name[nameLength] = '\0';
  record.category = row.category;
  // With flag values 1, 2, 4 a row kind of 2 becomes 4, while 3 or -1 becomes 0 and is counted for
  // the log. Without a flag table the number is kept as it stands.
  if (flagNames_.empty()) {
    record.kind = row.kind;
  } else if (row.kind >= 0 && static_cast<size_t>(row.kind) < flagValues_.size()) {
    record.kind = flagValues_[static_cast<size_t>(row.kind)];
  } else {
    record.kind = 0;
    ++badKinds_;
  }
  // Without a flag table both masks stay 0; the same two fields then serve as texts for the extra.
  if (!flagNames_.empty()) {
    record.hitMask = texts.FlagMask(hitNames.text, flagNames_, flagValues_);
    record.secondMask = texts.FlagMask(secondNames.text, flagNames_, flagValues_);
  }
  record.param1 = row.param1;
  record.param2 = row.param2;
  record.param3 = row.param3;
  record.param4 = row.param4;
  record.maxHp = row.maxHp;
  record.actorParams = {row.actorParam1, row.actorParam2, row.actorParam3,
                        row.actorParam4, Whole(row.actorParam5), Whole(row.actorParam6)};
  record.linkedUnitId = row.linkedUnitId;
  record.terrainMask = texts.TerrainMask(terrainNames.text, terrainNames_);
  record.param5 = row.param5;
  record.param6 = row.param6;
  record.param7 = row.param7;
  record.texture = row.texture;
  record.param8 = row.param8;
  record.param9 = row.param9;
  record.height = row.height;
  record.sheetU = row.sheetU;
  record.sheetV = row.sheetV;
  record.cellSize = row.cellSize;
  record.shadow = row.shadow;
  record.animMode = row.animMode;
  record.frameCount = row.frameCount < 0 ? 0 : row.frameCount;
  record.noDirection = row.noDirection;
  record.param10 = row.param10;
  std::memcpy(record.subUnits, row.subUnits, sizeof record.subUnits);
  record.box = texts.Box(boxText.text);
  record.param11 = row.param11;
  // The starting state LinkToParent expects. Rows are converted in order and only earlier rows
  // gain children, so this never wipes a count already made.
  record.link = -1.0f;
  record.param12 = row.param12;
  record.param13 = row.param13;
  // Without a flag table the rows are the princess mode's, whose objects
  // carry a parameter object made from the texts.
  if (flagNames_.empty() && g_extraFactory != nullptr) {
    // The views point into the table's own bytes, not into the FieldText copies above, which end
    // with this call while the extra may keep its views.
    record.extra = g_extraFactory(FieldView(rowBytes, offsetof(UNIT_TBL, secondNames), sizeof row.secondNames),
                                  FieldView(rowBytes, offsetof(UNIT_TBL, hitNames), sizeof row.hitNames));
  }
}

void CUnitTblReader::LinkToParent(int childIndex) {
  UnitRecord& child = records_[static_cast<size_t>(childIndex)];
  for (int p = 0; p < childIndex; ++p) {
    UnitRecord& parent = records_[static_cast<size_t>(p)];
    if (parent.id != child.id) continue;
    // A child's first namesake must be a unit of its own: a child has no
    // children array to join.
    if (parent.IsChild()) break;
    // The first child turns -1 into 1 and later ones add 1. If row 3 is a unit with id 7 and rows
    // 4 and 5 are its children, row 3 ends with link 2 and rows 4 and 5 with link 3.
    parent.link = parent.link < 0.0f ? 1.0f : parent.link + 1.0f;
    child.link = static_cast<float>(p);
    return;
  }
  // Reached when no earlier row has the id or the first one that does is itself a child; the
  // child's link stays -1.
  ++orphans_;
}

void CUnitTblReader::LinkChildren() {
  for (int r = 0; r < count_; ++r) {
    UnitRecord& record = records_[static_cast<size_t>(r)];
    // A parent's link is its final child count by now, so its list is sized in one step.
    if (!record.IsChild() && record.link > 0.0f) record.children.reserve(static_cast<size_t>(record.link));
  }
  // In table order, so each parent lists its children in table order.
  for (int r = 0; r < count_; ++r) {
    UnitRecord& record = records_[static_cast<size_t>(r)];
    // Zero is a valid parent index, the table's first row, hence the >= here; orphans with -1 are
    // passed over.
    if (record.IsChild() && record.link >= 0.0f) {
      records_[static_cast<size_t>(record.link)].children.push_back(&record);
    }
  }
}

UnitRecord* CUnitTblReader::FindUnit(int32_t id) {
  // Shares the const search; casting const away is allowed because this object is not const here.
  return const_cast<UnitRecord*>(static_cast<const CUnitTblReader*>(this)->FindUnit(id));
}

const UnitRecord* CUnitTblReader::FindUnit(int32_t id) const {
  if (!IsLoaded()) return nullptr;
  // Ids need not be unique, since children carry their parent's id. A linked child's parent is the
  // first row with that id, so the search returns the parent, and its children are reached through
  // Child.
  for (int i = 0; i < count_; ++i) {
    if (records_[static_cast<size_t>(i)].id == id) return &records_[static_cast<size_t>(i)];
  }
  return nullptr;
}

UnitRecord* CUnitTblReader::FindUnitByName(const char* name) {
  return const_cast<UnitRecord*>(static_cast<const CUnitTblReader*>(this)->FindUnitByName(name));
}

const UnitRecord* CUnitTblReader::FindUnitByName(const char* name) const {
  if (!IsLoaded() || name == nullptr) return nullptr;
  for (int i = 0; i < count_; ++i) {
    if (std::strcmp(records_[static_cast<size_t>(i)].name, name) == 0) return &records_[static_cast<size_t>(i)];
  }
  return nullptr;
}

// A loaded table without rows gives 0, which keeps it distinct from a reader that is not loaded.
int CUnitTblReader::GetCount() const { return IsLoaded() ? count_ : -1; }

const UnitRecord* CUnitTblReader::GetRecord(int index) const {
  return IsLoaded() && index >= 0 && index < count_ ? &records_[static_cast<size_t>(index)] : nullptr;
}
