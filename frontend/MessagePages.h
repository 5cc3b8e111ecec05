// The message pages: the page table (body texts and key labels of pages 0 to 78) and the composer that turns a page's texts into one laid-out text.
#pragma once

#include <cstdint>
#include <functional>

// One page: up to four body texts and the labels of the keys it takes, as
// text-table indices (-1 none).
struct MessagePage {
  enum Key : int { kDecide = 0, kCancel = 1, kSKey = 2, kZKey = 3 };
  int16_t body[4];
  int16_t keys[4];  // in Key order: a label that is present enables its key
};

inline constexpr int kLastMessagePage = 78;
// The page whose text is fixed, whatever the text table holds.
inline constexpr int kFixedTextPage = 78;
inline constexpr int kComposedTextSize = 256;
inline constexpr int kMaxComposedLines = 32;

// The row of a page, or null for a number outside 0-78 and for 29, which has none.
const MessagePage* FindMessagePage(int page);

// A text-table text by index (never null).
using MessageTextSource = std::function<const char*(int index)>;

// The page's body: its texts one per line (a text may hold line feeds
// itself), at most 32 lines, joined by the text device's line-break mark
// "\n" (backslash, n) and cut to 255 bytes. The texts are copied as they
// stand. Returns the length written to out (always terminated; 0 for a page
// without a row).
int ComposeMessagePage(int page, const MessageTextSource& texts, char (&out)[kComposedTextSize]);
