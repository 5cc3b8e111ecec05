// The design list and design table writers.
#include "tools/writers/UIDesignWriter.h"

#include <stdexcept>

#include "tools/writers/TextField.h"

namespace hgtools {

// Builds two tables of fixed-size records, the list of design files and the nodes of a design. In
// a design table a root comes before its children: AddRoot hands out an id and remembers the name,
// and AddChild looks that name up to fill in the parent id. Roots and nodes share one id counter,
// while AddRecord stores a finished record without touching counter or names.
UIDesignListWriter& UIDesignListWriter::Add(std::string_view file, int32_t value) {
  LIST_UI_DESIGN row{};
  row.value = value;
  SetText(row.file, file);
  table_.AddRecord(row);
  return *this;
}

UI_DESIGN UIDesignTableWriter::Record(int32_t id, int32_t parentId, std::string_view name, int32_t kind,
                                      const UIParams& params, int32_t workNum) {
  UI_DESIGN record{};
  record.id = id;
  record.parentId = parentId;
  SetText(record.name, name);
  record.kind = kind;
  for (int i = 0; i < UI_DESIGN::kParams; ++i) SetText(record.param[i], params[static_cast<size_t>(i)]);
  record.workNum = workNum;
  return record;
}

int32_t UIDesignTableWriter::AddRoot(std::string_view name, int32_t kind, const UIParams& params, int32_t workNum,
                                     bool selfParented) {
  const int32_t id = nextId_++;
  AddRecord(Record(id, selfParented ? id : -1, name, kind, params, workNum));
  // emplace keeps the first entry, so a second root of the same name gets its own id and record,
  // but children still go to the first.
  roots_.emplace(std::string(name), id);
  return id;
}

int32_t UIDesignTableWriter::AddChild(std::string_view rootName, std::string_view name, int32_t kind,
                                      const UIParams& params, int32_t workNum) {
  const int32_t parent = RootId(rootName);
  // Thrown before an id is taken, so a failed call leaves no gap in the numbering.
  if (parent < 0) throw std::invalid_argument("no design root named " + std::string(rootName));
  return AddWithParent(parent, name, kind, params, workNum);
}

int32_t UIDesignTableWriter::AddWithParent(int32_t parentId, std::string_view name, int32_t kind,
                                           const UIParams& params, int32_t workNum) {
  const int32_t id = nextId_++;
  AddRecord(Record(id, parentId, name, kind, params, workNum));
  return id;
}

UIDesignTableWriter& UIDesignTableWriter::AddRecord(const UI_DESIGN& record) {
  table_.AddRecord(record);
  return *this;
}

int32_t UIDesignTableWriter::RootId(std::string_view rootName) const {
  const auto found = roots_.find(rootName);
  return found == roots_.end() ? -1 : found->second;
}

}  // namespace hgtools
