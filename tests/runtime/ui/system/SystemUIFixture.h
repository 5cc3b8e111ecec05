// Fixture of the system UI tests: a draw manager without a renderer, a texture coordinate table of the 134 parts, and read-backs of the packets entered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/system/CSystemUI.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace sysuitest {

// Part i sits in a 16 x 16 grid cell (half-size pixels); the digits are 14 x 20
// and the separator 8 x 24, so advances and offsets can be told apart.
inline tagCscvBallance PartRow(int i) {
  tagCscvBallance row{};
  std::snprintf(row.name, sizeof row.name, "Part%d", i);
  const bool digit = i >= 0 && i <= 9;
  row.value[0] = static_cast<float>(i % 16 * 16);
  row.value[1] = static_cast<float>(i / 16 * 16);
  row.value[2] = digit ? 14.0f : i == CSystemUI::kSeparatorPart ? 8.0f : 16.0f;
  row.value[3] = digit ? 20.0f : i == CSystemUI::kSeparatorPart ? 24.0f : 16.0f;
  return row;
}

// The part a large-size packet was cut from.
inline int PartOf(const DrawPacket& packet) {
  return static_cast<int>(packet.srcV) / 32 * 16 + static_cast<int>(packet.srcU) / 32;
}

inline void LoadPartTable(CCscvTable& table, int rows) {
  hgtools::TableWriter writer(sizeof(tagCscvBallance));
  for (int i = 0; i < rows; ++i) writer.AddRecord(PartRow(i));
  table.Storage().Assign(hgtools::ContainerWriter().Add("texuv", "", writer.Bytes()).Bytes());
  ASSERT_TRUE(table.LoadChecked("texUV.dat", sizeof(tagCscvBallance), "tagCscvBallance"));
}

class SystemUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadPartTable(table_, CSystemUI::kParts);
    ui_ = std::make_unique<CSystemUI>(manager_.get(), &table_);
  }

  // The packets entered since the last call, in draw order.
  std::vector<DrawPacket> TakePackets() {
    std::vector<DrawPacket> packets;
    for (int i = 0; i < manager_->PacketCount(); ++i) packets.push_back(manager_->OrderedPacket(i));
    manager_->Flush();
    return packets;
  }

  std::unique_ptr<CDrawMgr> manager_ = std::make_unique<CDrawMgr>();
  CCscvTable table_;
  std::unique_ptr<CSystemUI> ui_;
};

}  // namespace sysuitest
