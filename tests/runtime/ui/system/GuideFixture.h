// Fixture of the button guide and name-entry tests: the game state with a draw manager, a text device, the system UI and a text table of its own, and the packets entered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/runtime/ui/system/SystemUIFixture.h"
#include "tools/writers/TextTableWriter.h"

namespace sysuitest {

constexpr int kTableTexts = 420;

// "Text<n>" for every index, with a few given their own text.
inline std::vector<uint8_t> TextTableBytes(const std::vector<std::pair<int, std::string>>& texts) {
  hgtools::TextTableWriter writer;
  for (int i = 0; i < kTableTexts; ++i) {
    std::string text = "Text" + std::to_string(i);
    for (const auto& [index, own] : texts) {
      if (index == i) text = own;
    }
    writer.Add(text);
  }
  return writer.Bytes();
}

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    global_ = Global::GetInstance();
    global_->drawMgr = new CDrawMgr();
    global_->fontDevice = new CFontDevice();
    LoadPartTable(table_, CSystemUI::kParts);
    global_->systemUI = new CSystemUI(global_->drawMgr, &table_);
    SetTexts({});
    // A guide of an earlier test may still be fading.
    for (int i = 0; i < 64 && GuideBackdropAlpha() > 0; ++i) UpdateOperateExpl();
    Packets();
  }
  void TearDown() override {
    Global::DeleteInstance();
    FreeTextTable();
    SetClassicLook(false);
  }

  void SetTexts(const std::vector<std::pair<int, std::string>>& texts) {
    const std::vector<uint8_t> bytes = TextTableBytes(texts);
    Texts().LoadFromBytes(bytes);
  }
  // The width text slot 19 gives a text.
  int WidthOf(const char* text) {
    global_->fontDevice->SetText(0, OperateExpl::kTextSlot, text, 0, 4, 0.0f, 0.0f);
    return global_->fontDevice->TextWidth(OperateExpl::kTextSlot);
  }
  // The packets entered since the last call, in draw order.
  std::vector<DrawPacket> Packets() {
    CDrawMgr& manager = *global_->drawMgr;
    std::vector<DrawPacket> packets;
    for (int i = 0; i < manager.PacketCount(); ++i) packets.push_back(manager.OrderedPacket(i));
    manager.Flush();
    return packets;
  }

  Global* global_ = nullptr;
  CCscvTable table_;
};

// Packets by what they show.
inline bool IsUntextured(const DrawPacket& p) { return p.textureId == DrawPacket::kNoTexture; }
inline bool IsSheet(const DrawPacket& p) { return p.textureId == CSystemUI::kLargeSheetSlot; }
inline bool IsText(const DrawPacket& p) { return !IsUntextured(p) && !IsSheet(p) && p.textureId != CSystemUI::kSheetSlot; }

}  // namespace sysuitest
