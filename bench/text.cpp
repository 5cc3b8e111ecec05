// Text device cost: laying out and drawing the 49 text slots full, and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "compat/Log.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/data/DataContext.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/SaveData.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/GameText.h"
#include "tools/sample/SampleGlyphs.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

// The sample glyph pages in texture slot 68 and a device on a draw manager,
// in the new look.
class TextBench {
 public:
  explicit TextBench(int language) : language_(language) {
    compat::SetLogSink([](std::string_view) {});
    SetDataContext(DataContext{.languageIndex = [this]() -> std::optional<int> { return language_; },
                               .classicLook = [] { return false; },
                               .gameMode = nullptr});
    folder_.Write("res/font_line.bin", hgtools::GlyphPagePack(false).Bytes());
    graphics_.LoadSlot("res/font_line.bin", CFontDevice::kGlyphSlot);
    drawMgr_ = std::make_unique<CDrawMgr>();
    save_ = std::make_unique<SaveData>();
    save_->Zero();
    FontDeviceLinks links;
    links.drawMgr = drawMgr_.get();
    links.save = save_.get();
    device_ = std::make_unique<CFontDevice>(links);
    device_->Reset();
  }
  // The banners and the full-frame line of the draw manager are not what is measured.
  ~TextBench() {
    SetDataContext(DataContext{});
    compat::SetLogSink({});
  }

  CFontDevice& Device() { return *device_; }
  CDrawMgr& DrawMgr() { return *drawMgr_; }

 private:
  int language_;
  hgtools::ScratchGameFolder folder_;
  CWin32Graphics graphics_;
  std::unique_ptr<CDrawMgr> drawMgr_;
  std::unique_ptr<SaveData> save_;
  std::unique_ptr<CFontDevice> device_;
};

// Texts that fill a slot: 255 bytes are laid out, one cell each for Latin
// text, a cell per two bytes for Japanese. Two variants so every set lays out.
std::vector<std::string> FullTexts(int language) {
  const std::string line = language == 1 ? GameTextFromUtf8("ゆうしゃはまおうのしろへむかった。<ひめ>をたすけるために、")
                                         : std::string("The hero sets out for the <castle> of the evil lord; ");
  std::string text;
  while (text.size() < 300) text += line;
  std::string other = text;
  other[0] = other[0] == 'X' ? 'Y' : 'X';
  return {text, language == 1 ? text.substr(2) : other};
}

void LayoutAll(benchmark::State& state, int language) {
  TextBench bench(language);
  const std::vector<std::string> texts = FullTexts(language);
  long cells = 0;
  int turn = 0;
  const long before = benchalloc::Count();
  for (auto _ : state) {
    const std::string& text = texts[size_t(turn++ & 1)];
    for (int slot = 0; slot < CFontDevice::kSlots; ++slot) {
      cells += bench.Device().SetText(0, slot, text.c_str(), 0, 4, 0.0f, 0.0f);
    }
  }
  state.SetItemsProcessed(cells);
  state.counters["cells_per_slot"] = double(cells) / double(state.iterations()) / CFontDevice::kSlots;
  state.counters["allocs_per_layout_of_49"] = double(benchalloc::Count() - before) / double(state.iterations());
}

void BM_LayoutFullSlotsLatin(benchmark::State& state) { LayoutAll(state, 0); }
void BM_LayoutFullSlotsJapanese(benchmark::State& state) { LayoutAll(state, 1); }
BENCHMARK(BM_LayoutFullSlotsLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutFullSlotsJapanese)->Unit(benchmark::kMicrosecond);

// A frame: every scene sets its texts again (unchanged, so nothing is laid
// out) and draws them; then the frame's packets are sorted and flushed.
// slots x 255 glyphs may exceed the 3,840 packets of a frame: the rest are
// refused by the draw manager, as in the game.
void DrawFrames(benchmark::State& state, int slots) {
  TextBench bench(0);
  const std::string text = FullTexts(0)[0];
  for (int slot = 0; slot < slots; ++slot) bench.Device().SetText(0, slot, text.c_str(), 0, 4, 0.0f, 0.0f);
  long packets = 0;
  const long before = benchalloc::Count();
  for (auto _ : state) {
    for (int slot = 0; slot < slots; ++slot) {
      bench.Device().SetText(0, slot, text.c_str(), 0, 4, 0.0f, 0.0f);
      bench.Device().DrawText(slot, 16.0f, 40.0f + float(slot) * 14.0f, 100.0f, 1.0f, 0xFFFFFFFFu);
    }
    packets += bench.DrawMgr().PacketCount();
    bench.DrawMgr().Flush();
  }
  state.SetItemsProcessed(packets);
  state.counters["packets_per_frame"] = double(packets) / double(state.iterations());
  state.counters["allocs_per_frame"] = double(benchalloc::Count() - before) / double(state.iterations());
}

void BM_DrawAll49FullSlots(benchmark::State& state) { DrawFrames(state, CFontDevice::kSlots); }
void BM_DrawFullFrameOf15Slots(benchmark::State& state) { DrawFrames(state, 15); }
BENCHMARK(BM_DrawAll49FullSlots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFullFrameOf15Slots)->Unit(benchmark::kMicrosecond);

}  // namespace
