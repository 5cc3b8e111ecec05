// The title menus' shared parts.
#include "frontend/TitleMenuParts.h"

#include <cstring>
#include <string>
#include <vector>

#include "frontend/CTitleControl.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/CFontDevice.h"

namespace titlemenu {
namespace {

constexpr int kNoAnswer = 4;
constexpr float kStandardLabelX = 94.0f;
constexpr float kLabelDepth = 40.0f;
constexpr float kLargeScale = 1.2f;
constexpr float kWidestLargeLabel = 510.0f;

constexpr float kStandardDescriptionX = 676.0f;
// The description's lines end this far inside the screen's right edge.
constexpr int kDescriptionWidth = 1280 - static_cast<int>(kStandardDescriptionX) - 32;

// A Shift-JIS lead byte: the character takes two bytes.
bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The game's texts mark a line break with the two characters "\\n".
constexpr const char* kLineBreak = "\\n";

// The text cut into chunks after which a line may break: after each space
// (kept with the word before it) and after each full-width character, never
// inside a "|...|" run of narrow letters; an explicit line break ends its chunk.
std::vector<std::string> BreakChunks(const char* text) {
  std::vector<std::string> chunks(1);
  bool inMark = false;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (LeadByte(c) && text[i + 1] != '\0') {
      chunks.back().append(text + i, 2);
      ++i;
      if (!inMark) chunks.emplace_back();
      continue;
    }
    if (c == '\\' && text[i + 1] == 'n') {
      chunks.back() += kLineBreak;
      ++i;
      chunks.emplace_back();
      continue;
    }
    chunks.back() += static_cast<char>(c);
    if (c == '|') inMark = !inMark;
    if (c == ' ' && !inMark) chunks.emplace_back();
  }
  return chunks;
}

bool EndsWithBreak(const std::string& text) {
  return text.size() >= 2 && text.compare(text.size() - 2, 2, kLineBreak) == 0;
}

// The width of a text laid out in the slot (which then holds it).
int LaidOutWidth(CFontDevice& font, int slot, const std::string& text) {
  SetTextSlotMode(slot, text.c_str(), DescriptionSpacing(), 1.0f, 0);
  return font.TextWidth(slot);
}

// Greedy lines of at most maxWidth, measured in the slot itself.
std::string WrapToWidth(CFontDevice& font, int slot, const char* text, int maxWidth) {
  if (LaidOutWidth(font, slot, text) <= maxWidth) return text;
  std::string wrapped;
  std::string line;
  for (const std::string& chunk : BreakChunks(text)) {
    if (chunk.empty()) continue;
    std::string candidate = line + chunk;
    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
    if (!line.empty() && LaidOutWidth(font, slot, candidate) > maxWidth) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      wrapped += line + kLineBreak;
      line.clear();
    }
    line += chunk;
    if (EndsWithBreak(line)) {
      wrapped += line;
      line.clear();
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return wrapped + line;
}

uint32_t WithAlpha(uint32_t rgb, int alpha) {
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  return static_cast<uint32_t>(alpha) << 24 | (rgb & 0x00FFFFFFu);
}

}  // namespace

CTitleControl* CurrentTitleHost() {
  const CSeqManagerMeta* layers = scenes::Layers();
  return layers != nullptr ? dynamic_cast<CTitleControl*>(layers->SceneOf(kRootLayer)) : nullptr;
}

CTitleControl* TakeTitleHost() {
  CTitleControl* host = CurrentTitleHost();
  if (host != nullptr) {
    host->mapShown = true;
    host->cloudsShown = true;
  }
  return host;
}

void OpenMessagePage(int page) {
  g_messageAnswer = kNoAnswer;
  scenes::RequestScene(kMessageLayer, kMessageScene, page);
}

bool FadeRunning() { return CPostSeq::FadeRunning(); }

int DescriptionSpacing() { return LookFlag() ? 2 : -8; }

bool StepOpen(int& openCount) {
  if (++openCount > kOpenFrames - 1) openCount = kOpenFrames;
  return openCount == kOpenFrames;
}

bool StepClose(int& openCount) {
  if (openCount > 0) --openCount;
  return openCount == 0;
}

bool MoveCursor(int& cursor, int rows, const Keys& keys) {
  if (keys.up) {
    cursor = cursor <= 0 ? rows - 1 : cursor - 1;
  } else if (keys.down) {
    cursor = cursor >= rows - 1 ? 0 : cursor + 1;
  } else {
    return false;
  }
  PlaySE(CSoundMgr::kCursor);
  return true;
}

void DrawClassicLabel(int slot, float frameX, float frameWidth, float y, uint32_t colour) {
  const float x = (frameWidth / 2.0f + frameX) - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f;
  DrawTextSlot(slot, x, y + 16.0f, kLabelDepth, 1.0f, colour);
}

void DrawClassicDescription(int slot, float cornerX, float cornerY, int openCount) {
  DrawTextSlotRec({slot, cornerX + 12.0f, cornerY + 12.0f, 1.0f, 1.0f, WithAlpha(kWhite, openCount * 255 / 8)});
}

void DrawStandardLabel(int slot, float y, bool selected, bool shrinkWide) {
  if (!selected) {
    DrawTextSlot(slot, kStandardLabelX, y - 24.0f, kLabelDepth, 1.0f, 0xA5E5E5E5u);
    return;
  }
  const bool large = !shrinkWide || kLargeScale * static_cast<float>(GetTextSlotWidth(slot)) <= kWidestLargeLabel;
  DrawTextSlot(slot, kStandardLabelX, large ? y - 28.8f : y - 24.0f, kLabelDepth, large ? kLargeScale : 1.0f,
               0xFFE5E5E5u);
}

void DrawStandardDescription(int slot, float t) {
  const float y = 298.0f - static_cast<float>(GetTextSlotHeight(slot)) / 2.0f;
  DrawTextSlotRec({slot, kStandardDescriptionX, y, 1.0f, 1.0f, WithAlpha(0x010101u, static_cast<int>(t * 255.0f))});
}

void SetDescription(int slot, const char* text) {
  if (text == nullptr) text = "";
  Global* global = Global::Existing();
  CFontDevice* font = global != nullptr ? global->fontDevice : nullptr;
  if (LookFlag() || font == nullptr) {
    SetTextSlotMode(slot, text, DescriptionSpacing(), 1.0f, 0);
    return;
  }
  // The menus set their description every frame: it is measured again only
  // when it has changed, so the slot's reveal runs on undisturbed.
  static std::string lastText;
  static std::string lastWrapped;
  static int lastSlot = -1;
  if (slot != lastSlot || lastText != text) {
    lastWrapped = WrapToWidth(*font, slot, text, kDescriptionWidth);
    lastText = text;
    lastSlot = slot;
  }
  SetTextSlotMode(slot, lastWrapped.c_str(), DescriptionSpacing(), 1.0f, 0);
}

}  // namespace titlemenu
