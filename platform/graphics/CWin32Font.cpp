// The debug font's text drawing with letterbox and 480-layout positions, and the debug print ring.
#include "platform/graphics/CWin32Font.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "compat/win32/ShiftJis.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsEnvironment.h"

using compat::d3d9::Device;
using compat::d3d9::Failed;
using compat::d3d9::HRESULT;
using compat::d3d9::kOk;
using compat::d3d9::Rect;

namespace {

// Set by the first constructor that finds it null and cleared only by that same object's
// destructor. A second font built meanwhile does not take over, so once the first is gone the free
// DispPrintf functions do nothing until another font is constructed.
CWin32Font* g_fontInstance = nullptr;

constexpr float kLayout480Scale = 0.375f;        // 480 / 1280
constexpr float kLayout480Letterbox = 2.6666667f;  // 1280 / 480
constexpr uint32_t kTextFormat = compat::font::kDtExpandTabs | compat::font::kDtNoClip;

// The longest start of text that fits in room bytes without splitting a UTF-8 character.
size_t FitUtf8(std::string_view text, size_t room) {
  // When the text is longer than room, text[cut] is the first byte left out, so reading it is in
  // range. A byte of the form 10xxxxxx there means the cut falls inside a character, and it moves
  // back to that character's lead byte. With room 255 and a three-byte character at bytes 254 to
  // 256, the cut goes from 255 to 254 and the whole character is dropped.
  if (text.size() <= room) {
    return text.size();
  }
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return cut;
}

}  // namespace

namespace cwin32font {

// The overlay's lines, in back-buffer pixels.
constexpr int kOverlayMargin = 16;
constexpr int kOverlayShadow = 1;
constexpr uint32_t kOverlayShadowColour = 0xFF000000u;
constexpr uint32_t kOverlayTextColour = 0xFFFFFFFFu;

}  // namespace cwin32font

// The zero fill makes each unwritten line an empty string, which DrawRingOverlay relies on to skip
// it.
CWin32Font::CWin32Font() : ring_(static_cast<char*>(std::calloc(size_t(kRingLines) * kLineLength, 1))) {
  if (ring_ == nullptr) {
    throw std::bad_alloc();
  }
  if (g_fontInstance == nullptr) {
    g_fontInstance = this;
  }
}

CWin32Font::~CWin32Font() {
  EndScaledText();
  ReleaseFont();
  if (g_fontInstance == this) {
    g_fontInstance = nullptr;
  }
}

CWin32Font* CWin32Font::Instance() { return g_fontInstance; }

// The ring comes from calloc, so it has to go back through free; the default delete[] of
// unique_ptr would not match.
void CWin32Font::FreeRing::operator()(char* ring) const { std::free(ring); }

HRESULT CWin32Font::CreateFont() {
  if (font_ != nullptr) {
    return kOk;
  }
  compat::font::FontDesc desc;
  desc.height = kFontHeight;
  desc.width = 0;
  desc.weight = 400;
  desc.mipLevels = 1;
  desc.italic = false;
  desc.charSet = 128;        // Shift-JIS
  desc.quality = 4;          // antialiased
  desc.pitchAndFamily = 32;
  desc.faceName = u"ＭＳ ゴシック";
  const HRESULT created = compat::font::CreateFont(device_, desc, &font_);
  if (Failed(created)) {
    return created;
  }
  // Written only after the font was created, and the early return above keeps a second call from
  // repeating the lines while a font exists.
  if (ringEnabled_) {
    DispPrintf("Keyboard : F1 or PAD : L + SELECT で　ON/OFF");
    DispPrintf("***DispPrintf(char*) or DispPrintf(char* , char*) で***");
    DispPrintf("***ここにデバック出力されます***");
    DispPrintf("DispPrintf(char*) 版");
    DispPrintf("[TEST]", "DispPrintf(char* , char*) 版");
  }
  return kOk;
}

void CWin32Font::ReleaseFont() { ReleaseWhole(font_); }

// The old font has to go before CreateFont, which returns at once while font_ is set. The batch is
// reset even when the creation fails.
HRESULT CWin32Font::RecreateFont(Device* device) {
  device_ = device;
  ReleaseFont();
  const HRESULT created = CreateFont();
  ResetBatch();
  return created;
}

// Only forgets the batch and does not call End() on the sprite; EndScaledText does that before
// coming here.
void CWin32Font::ResetBatch() {
  batchScale_ = 1.0f;
  batchSprite_ = nullptr;
  batchOpen_ = false;
}

// --- Ring ---

void CWin32Font::WriteLine(std::string_view first, std::string_view second) {
  char* line = ring_.get() + size_t(next_) * kLineLength;
  const size_t room = kLineLength - 1;
  const size_t a = FitUtf8(first, room);
  const size_t b = FitUtf8(second, room - a);
  std::copy_n(first.begin(), a, line);
  std::copy_n(second.begin(), b, line + a);
  line[a + b] = '\0';
  next_ = (next_ + 1) % kRingLines;
}

void CWin32Font::DispPrintf(const char* tag, const char* text) {
  if (!ringEnabled_) {
    return;
  }
  std::string first = tag != nullptr ? tag : "";
  first += " : ";
  WriteLine(first, text != nullptr ? text : "");
}

void CWin32Font::DispPrintf(const char* text) {
  if (ringEnabled_) {
    WriteLine(text != nullptr ? text : "", {});
  }
}

const char* CWin32Font::RingLine(int index) const {
  if (index < 0 || index >= kRingLines) {
    return "";
  }
  return ring_.get() + size_t(index) * kLineLength;
}

// --- Text ---

void CWin32Font::LetterboxOffset(float& x, float& y) const { CurrentGraphicsEnvironment().Letterbox(x, y); }

// Measures in the font's own pixels, ignoring the scale of an open batch, and uses the same format
// flags as Draw so that tabs count the same.
int CWin32Font::GetTextWidth(std::u16string_view text) {
  if (font_ == nullptr) {
    return 0;
  }
  Rect rect{0, 0, 0, 0};
  font_->DrawTextW(nullptr, text.data(), int(text.size()), &rect, compat::font::kDtCalcRect | kTextFormat, 0);
  return rect.right - rect.left;
}

bool CWin32Font::Draw(std::u16string_view text, int x, int y, uint32_t color, bool layout480) {
  if (font_ == nullptr || !drawingEnabled_) {
    return false;
  }
  float lx = 0;
  float ly = 0;
  LetterboxOffset(lx, ly);
  if (layout480) {
    // The letterbox offset is brought into 480-layout units here because the whole position is
    // divided by 0.375 further down. An offset of 80 becomes 30, so x = 48 gives 78, and 78 /
    // 0.375 = 208, which is 128 + 80.
    x += int((lx + 0.5f) / kLayout480Letterbox);
    y += int((ly + 0.5f) / kLayout480Letterbox);
  } else {
    x += int(lx + 0.5f);
    y += int(ly + 0.5f);
  }
  if (batchOpen_) {
    // The batch's sprite scales positions as well as glyphs, so they are divided first. At scale
    // 0.75, x = 16 becomes 21 and lands at 15.75, so a position can be off by less than a pixel.
    x = int(float(x) / batchScale_);
    y = int(float(y) / batchScale_);
  }
  Rect rect{0, 0, 0, 0};
  // A measuring pass that draws nothing; it gives the width and height for the rectangle of the
  // real call.
  font_->DrawTextW(nullptr, text.data(), int(text.size()), &rect, compat::font::kDtCalcRect | kTextFormat, 0);
  if (layout480) {
    x = int(float(x) / kLayout480Scale);
    y = int(float(y) / kLayout480Scale);
  }
  rect = Rect{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
  return font_->DrawTextW(batchOpen_ ? batchSprite_ : nullptr, text.data(), int(text.size()), &rect, kTextFormat,
                          color) > 0;
}

bool CWin32Font::DrawTextAt(std::u16string_view text, int x, int y, uint32_t color) {
  return Draw(text, x, y, color, false);
}

bool CWin32Font::DrawText(std::u16string_view text, int x, int y, uint32_t color, bool layout480) {
  return Draw(text, x, y, color, layout480);
}

bool CWin32Font::PrintAt(std::u16string_view text, float x, float y, uint32_t color) {
  if (drawingEnabled_) {
    DrawTextAt(text, static_cast<int>(x), static_cast<int>(y), color);
  }
  return true;
}

void CWin32Font::DrawRingOverlay() {
  if (!overlay_ || !drawingEnabled_ || font_ == nullptr) {
    return;
  }
  // Unwritten lines are empty; the newest written ones, newest first.
  const char* lines[kOverlayLines] = {};
  int count = 0;
  for (int back = 1; back <= kRingLines && count < kOverlayLines; ++back) {
    const char* line = RingLine((next_ - back + kRingLines) % kRingLines);
    if (line[0] != '\0') {
      lines[count++] = line;
    }
  }
  if (count == 0) {
    return;
  }
  using namespace cwin32font;
  const int lineStep = static_cast<int>(static_cast<float>(kFontHeight) * kOverlayScale);
  // Positions are in pixels whether or not the batch opens: the batch
  // divides them by its scale and its sprite scales them back.
  BeginScaledText(kOverlayScale);
  for (int i = 0; i < count; ++i) {
    // The array holds the newest line first, so it is read backwards to put the oldest at the top.
    // A step is 34 * 0.75 cut to 25 pixels, which gives tops of 16, 41, 66 and so on.
    DrawOutlinedLine(compat::win32::Utf8ToUtf16(lines[count - 1 - i]), kOverlayMargin + i * lineStep);
  }
  EndScaledText();
}

void CWin32Font::DrawOutlinedLine(const std::u16string& text, int y) {
  using namespace cwin32font;
  // Each line inside a dark outline, so it reads on any picture.
  constexpr int kOutline[][2] = {{-kOverlayShadow, -kOverlayShadow},
                                 {kOverlayShadow, -kOverlayShadow},
                                 {-kOverlayShadow, kOverlayShadow},
                                 {kOverlayShadow, kOverlayShadow}};
  // The four dark copies go first so that the white text covers their middle and leaves only the
  // edges showing.
  for (const auto& [dx, dy] : kOutline) DrawTextAt(text, kOverlayMargin + dx, y + dy, kOverlayShadowColour);
  DrawTextAt(text, kOverlayMargin, y, kOverlayTextColour);
}

void CWin32Font::DrawPromptLine(std::string_view text) {
  if (!drawingEnabled_ || font_ == nullptr) {
    return;
  }
  using namespace cwin32font;
  const int lineStep = static_cast<int>(static_cast<float>(kFontHeight) * kOverlayScale);
  BeginScaledText(kOverlayScale);
  DrawOutlinedLine(compat::win32::Utf8ToUtf16(std::string(text)), CWin32Graphics::kScreenHeight - kOverlayMargin - lineStep);
  EndScaledText();
}

// Batches do not nest or count: a call with the scale already open joins that batch, and the first
// EndScaledText closes it for everyone. Another scale ends the open batch first, and 1.0 needs
// none.
void CWin32Font::BeginScaledText(float scale) {
  if (batchOpen_ && batchScale_ != scale) {
    EndScaledText();
  }
  if (batchOpen_ || scale == 1.0f) {
    return;
  }
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  compat::d3dx::Sprite* sprite = graphics != nullptr ? graphics->BeginSprite(scale) : nullptr;
  // Without a sprite the batch stays closed, and Draw then puts the text out at full size.
  if (sprite == nullptr) {
    return;
  }
  batchSprite_ = sprite;
  batchScale_ = scale;
  batchOpen_ = true;
}

void CWin32Font::EndScaledText() {
  if (!batchOpen_) {
    return;
  }
  if (batchSprite_ != nullptr) {
    batchSprite_->End();
  }
  ResetBatch();
}

void DispPrintf(const char* tag, const char* text) {
  if (CWin32Font* font = CWin32Font::Instance()) {
    font->DispPrintf(tag, text);
  }
}

void DispPrintf(const char* text) {
  if (CWin32Font* font = CWin32Font::Instance()) {
    font->DispPrintf(text);
  }
}
