// Fixtures of the text device tests: a device on a draw manager and a save block, the language and look as a test sets them, and the sample glyph pages in texture slot 68.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/win32/ShiftJis.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/data/DataContext.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/SaveData.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/FullWidth.h"
#include "runtime/text/GameText.h"
#include "runtime/text/GlyphIndex.h"
#include "tools/sample/SampleGlyphs.h"
#include "tools/writers/ScratchGameFolder.h"

namespace fonttest {

enum Language { kEnglish = 0, kJapanese = 1, kFrench = 2, kGerman = 3, kItalian = 4, kSpanish = 5 };

// The sample pack of one look, made once per process.
inline const std::vector<uint8_t>& GlyphPack(bool classic) {
  static const std::vector<uint8_t> packs[2] = {hgtools::GlyphPagePack(false).Bytes(),
                                                hgtools::GlyphPagePack(true).Bytes()};
  return packs[classic ? 1 : 0];
}

// The full-width codes of a text laid out without markup, as the cells hold them.
inline std::vector<uint16_t> FullWidthCodes(const std::string& ascii) {
  std::vector<uint16_t> codes;
  for (char c : ascii) codes.push_back(c == ' ' ? 0 : fullwidth::FromAscii(static_cast<uint8_t>(c)));
  return codes;
}

class FontDeviceTest : public ::testing::Test {
 protected:
  FontDeviceTest() : drawMgr_(std::make_unique<CDrawMgr>()), save_(std::make_unique<SaveData>()) {
    save_->Zero();
    SetDataContext(DataContext{
        .languageIndex = [this]() -> std::optional<int> { return language_; },
        .classicLook = [this] { return classic_; },
        .gameMode = nullptr,
    });
  }
  ~FontDeviceTest() override {
    device_.reset();
    graphics_.reset();
    SetClassicLook(false);
    SetDataContext(DataContext{});
  }

  FontDeviceLinks Links() {
    FontDeviceLinks links;
    links.drawMgr = drawMgr_.get();
    links.save = save_.get();
    links.ghostOwnerName = [this] { return ghostName_; };
    links.versusWinnerName = [this] { return winnerName_; };
    links.settingText = [this](const char* name) -> const char* {
      for (const auto& [key, text] : settings_) {
        if (key == name) return text.c_str();
      }
      return nullptr;
    };
    return links;
  }
  CFontDevice& Device() {
    if (device_ == nullptr) device_ = std::make_unique<CFontDevice>(Links());
    return *device_;
  }
  // The sample glyph pages of the current look (or the pack given) in
  // texture slot 68, on the device given (none: no tile becomes a
  // texture), then Reset.
  void LoadGlyphPages(compat::d3d9::Device* device = nullptr, const std::vector<uint8_t>* pack = nullptr) {
    SetClassicLook(classic_);
    graphics_.reset();  // the flat interface serves the first manager alive
    graphics_ = std::make_unique<CWin32Graphics>();
    if (device != nullptr) graphics_->Init(device);
    folder_.Write("res/font_line.bin", pack != nullptr ? *pack : GlyphPack(classic_));
    ASSERT_EQ(graphics_->LoadSlot("res/font_line.bin", CFontDevice::kGlyphSlot), CWin32Graphics::kLoaded);
    Device().Reset();
  }

  int Set(int slot, const std::string& text, uint32_t alignment = 0, int page = 0) {
    return Device().SetText(page, slot, text.c_str(), alignment, 0, 0.0f, 0.0f);
  }
  std::vector<uint16_t> Codes(int slot) {
    std::vector<uint16_t> codes;
    const TextSlot& s = Device().Slot(slot);
    for (int i = 0; i < s.glyphCount; ++i) codes.push_back(s.cells[i].Code());
    return codes;
  }
  // The packets entered since the last call, in draw order.
  std::vector<DrawPacket> TakePackets() {
    std::vector<DrawPacket> packets;
    for (int i = 0; i < drawMgr_->PacketCount(); ++i) packets.push_back(drawMgr_->OrderedPacket(i));
    drawMgr_->Flush();
    return packets;
  }
  // The built-in width of a character on page 0 of the new look.
  static GlyphWidth WidthOf(const std::u16string& character) {
    const std::string text = GameTextFromUtf8(compat::win32::Utf16ToUtf8(character));
    uint16_t code = static_cast<uint8_t>(text[0]) < 0x80 ? fullwidth::FromAscii(static_cast<uint8_t>(text[0]))
                                                          : static_cast<uint16_t>(uint8_t(text[0]) << 8 | uint8_t(text[1]));
    const int entry = GlyphIndex().Find(code);
    if (entry < 0) return {};
    const glyphs::CellPlace place = glyphs::PlaceOf(entry);
    return glyphs::BuiltInWidths()[size_t(place.tile * 64 + place.tileRow * 8 + place.tileColumn)];
  }

  int language_ = kEnglish;
  bool classic_ = false;
  const char* ghostName_ = nullptr;
  const char* winnerName_ = nullptr;
  std::vector<std::pair<std::string, std::string>> settings_;
  std::unique_ptr<CDrawMgr> drawMgr_;
  std::unique_ptr<SaveData> save_;
  hgtools::ScratchGameFolder folder_;
  std::unique_ptr<CWin32Graphics> graphics_;
  std::unique_ptr<CFontDevice> device_;
};

}  // namespace fonttest
