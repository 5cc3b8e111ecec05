// Writes the design list ("LIST_UI_DESIGN.dat") and design tables ("UI_DESIGN" records): roots and their nodes by name.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/design/UIDesignRecords.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {

class UIDesignListWriter {
 public:
  // A row naming a design table by its file name (cut to 63 characters).
  UIDesignListWriter& Add(std::string_view file, int32_t value = 0);
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(LIST_UI_DESIGN)};
};

// The five parameter texts of a record; unnamed ones stay empty.
using UIParams = std::array<std::string_view, UI_DESIGN::kParams>;

class UIDesignTableWriter {
 public:
  // A root offset at 0, 0, 0 with its gate open: its nodes draw as authored.
  static constexpr UIParams kPlainRoot = {"0|0|0", "1", "0"};

  // Ids are given in order from 1. A root names -1 as its parent, or itself
  // when selfParented; returns its id.
  int32_t AddRoot(std::string_view name, int32_t kind = kUIKindOffset, const UIParams& params = kPlainRoot,
                  int32_t workNum = 0, bool selfParented = false);
  // A node of the design whose root was added under rootName (throws
  // std::invalid_argument for an unknown one); returns its id.
  int32_t AddChild(std::string_view rootName, std::string_view name, int32_t kind, const UIParams& params = {},
                   int32_t workNum = 0);
  // A node naming any parent id, for fixtures of broken tables.
  int32_t AddWithParent(int32_t parentId, std::string_view name, int32_t kind, const UIParams& params = {},
                        int32_t workNum = 0);
  // A record as given.
  UIDesignTableWriter& AddRecord(const UI_DESIGN& record);

  // The record the arguments become (texts cut to 63 characters, load-time words 0).
  static UI_DESIGN Record(int32_t id, int32_t parentId, std::string_view name, int32_t kind, const UIParams& params,
                          int32_t workNum);
  // The id of the root added under that name, or -1.
  int32_t RootId(std::string_view rootName) const;
  // The id the next record added will get.
  int32_t NextId() const { return nextId_; }
  uint32_t Count() const { return table_.Count(); }
  std::vector<uint8_t> Bytes() const { return table_.Bytes(); }

 private:
  TableWriter table_{sizeof(UI_DESIGN)};
  std::map<std::string, int32_t, std::less<>> roots_;
  int32_t nextId_ = 1;
};

}  // namespace hgtools
