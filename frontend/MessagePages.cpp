// The message pages' table and the composer of a page's text.
#include "frontend/MessagePages.h"

#include <cstddef>

namespace {

// Turns a page number into one text ready to show. ComposeMessagePage finds the page's row, asks
// the caller's source for each body text and feeds them to a Composer, which joins them into the
// caller's fixed buffer. The Composer holds line breaks back as a debt and pays it when another
// character arrives. The labels play no part in composing; callers read them from the row that
// FindMessagePage returns.
constexpr int kPageCount = kLastMessagePage + 1;
// The one number inside the range that has no page.
constexpr int kPageWithoutRow = 29;

// By page number: body texts, then the labels of decide, cancel, S and Z.
constexpr MessagePage kPages[kPageCount] = {
    {{297, -1, -1, -1}, {-1, -1, -1, -1}},  // 0
    {{298, -1, -1, -1}, {186, -1, -1, -1}},  // 1
    {{299, 364, -1, -1}, {270, 271, -1, -1}},  // 2
    {{300, -1, -1, -1}, {186, 180, -1, -1}},  // 3
    {{301, -1, -1, -1}, {-1, -1, -1, -1}},  // 4
    {{302, -1, -1, -1}, {186, -1, -1, -1}},  // 5
    {{303, -1, -1, -1}, {186, -1, -1, -1}},  // 6
    {{304, 305, -1, -1}, {186, 180, -1, -1}},  // 7
    {{306, -1, -1, -1}, {-1, -1, -1, -1}},  // 8
    {{307, -1, -1, -1}, {186, -1, -1, -1}},  // 9
    {{308, -1, -1, -1}, {186, -1, -1, -1}},  // 10
    {{309, -1, -1, -1}, {186, -1, -1, -1}},  // 11
    {{77, -1, -1, -1}, {186, -1, -1, -1}},  // 12
    {{79, -1, -1, -1}, {186, 180, -1, -1}},  // 13
    {{86, -1, -1, -1}, {186, 180, -1, -1}},  // 14
    {{392, -1, -1, -1}, {186, 180, -1, -1}},  // 15
    {{88, -1, -1, -1}, {186, 180, -1, -1}},  // 16
    {{89, -1, -1, -1}, {186, 180, -1, -1}},  // 17
    {{90, -1, -1, -1}, {186, -1, -1, -1}},  // 18
    {{91, -1, -1, -1}, {186, -1, -1, -1}},  // 19
    {{92, -1, -1, -1}, {186, -1, -1, -1}},  // 20
    {{93, -1, -1, -1}, {186, -1, -1, -1}},  // 21
    {{101, -1, -1, -1}, {186, 180, -1, -1}},  // 22
    {{102, -1, -1, -1}, {-1, 180, -1, -1}},  // 23
    {{100, -1, -1, -1}, {186, 180, -1, -1}},  // 24
    {{109, -1, -1, -1}, {186, -1, -1, -1}},  // 25
    {{110, -1, -1, -1}, {186, -1, -1, -1}},  // 26
    {{383, -1, -1, -1}, {186, -1, -1, -1}},  // 27
    {{122, -1, -1, -1}, {186, -1, -1, -1}},  // 28
    {{-1, -1, -1, -1}, {-1, -1, -1, -1}},  // 29: no row
    {{161, -1, -1, -1}, {186, 180, -1, -1}},  // 30
    {{258, -1, -1, -1}, {186, 180, -1, -1}},  // 31
    {{311, -1, -1, -1}, {186, 180, -1, -1}},  // 32
    {{312, -1, -1, -1}, {186, 180, -1, -1}},  // 33
    {{313, -1, -1, -1}, {186, -1, -1, -1}},  // 34
    {{317, -1, -1, -1}, {186, 180, -1, -1}},  // 35
    {{314, -1, -1, -1}, {186, 180, -1, -1}},  // 36
    {{315, -1, -1, -1}, {186, -1, -1, -1}},  // 37
    {{358, -1, -1, -1}, {186, -1, -1, -1}},  // 38
    {{318, -1, -1, -1}, {-1, -1, -1, -1}},  // 39
    {{319, -1, -1, -1}, {186, 180, -1, -1}},  // 40
    {{390, -1, -1, -1}, {168, 271, -1, -1}},  // 41
    {{320, -1, -1, -1}, {186, 180, -1, -1}},  // 42
    {{321, -1, -1, -1}, {186, -1, -1, -1}},  // 43
    {{322, -1, -1, -1}, {186, -1, -1, -1}},  // 44
    {{323, -1, -1, -1}, {186, -1, -1, -1}},  // 45
    {{324, -1, -1, -1}, {-1, -1, -1, -1}},  // 46
    {{325, -1, -1, -1}, {-1, 180, -1, 9}},  // 47
    {{326, -1, -1, -1}, {-1, 180, -1, 9}},  // 48
    {{335, -1, -1, -1}, {186, -1, -1, -1}},  // 49
    {{122, -1, -1, -1}, {186, -1, -1, -1}},  // 50
    {{350, -1, -1, -1}, {186, -1, -1, -1}},  // 51
    {{347, -1, -1, -1}, {186, -1, -1, -1}},  // 52
    {{348, -1, -1, -1}, {186, -1, -1, -1}},  // 53
    {{349, -1, -1, -1}, {186, -1, -1, -1}},  // 54
    {{209, -1, -1, -1}, {-1, -1, -1, -1}},  // 55
    {{355, 364, -1, -1}, {270, 271, -1, -1}},  // 56
    {{359, -1, -1, -1}, {270, 271, -1, -1}},  // 57
    {{360, 364, -1, -1}, {270, 271, -1, -1}},  // 58
    {{366, -1, -1, -1}, {186, -1, -1, -1}},  // 59
    {{358, 363, -1, -1}, {270, 271, -1, -1}},  // 60
    {{388, 363, -1, -1}, {270, 271, -1, -1}},  // 61
    {{353, -1, -1, -1}, {186, -1, -1, -1}},  // 62
    {{379, -1, -1, -1}, {186, -1, -1, -1}},  // 63
    {{374, -1, -1, -1}, {186, -1, -1, -1}},  // 64
    {{354, -1, -1, -1}, {186, -1, -1, -1}},  // 65
    {{378, -1, -1, -1}, {186, -1, -1, -1}},  // 66
    {{384, -1, -1, -1}, {186, -1, -1, -1}},  // 67
    {{385, -1, -1, -1}, {186, -1, -1, -1}},  // 68
    {{391, -1, -1, -1}, {186, -1, -1, -1}},  // 69
    {{393, -1, -1, -1}, {186, -1, -1, -1}},  // 70
    {{394, -1, -1, -1}, {186, -1, -1, -1}},  // 71
    {{395, -1, -1, -1}, {186, -1, -1, -1}},  // 72
    {{396, -1, -1, -1}, {186, -1, -1, -1}},  // 73
    {{397, -1, -1, -1}, {186, -1, -1, -1}},  // 74
    {{398, -1, -1, -1}, {186, -1, -1, -1}},  // 75
    {{399, -1, -1, -1}, {186, -1, -1, -1}},  // 76
    {{121, -1, -1, -1}, {186, -1, -1, -1}},  // 77
    {{177, -1, -1, -1}, {186, -1, -1, -1}},  // 78
};

// Page 78's own text (Shift-JIS): the item cannot be chosen in this version.
constexpr const char kFixedText[] =
    "|\x82\x76\x82\x89\x82\x8e\x82\x84\x82\x8f\x82\x97\x82\x93|\x94\xc5\x82\xc5\x82\xb1\x82\xcc\x82\xb1\x82\xa4"
    "\x82\xe0\x82\xad\x82\xcd\x82\xb9\x82\xf1\x82\xbd\x82\xad\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";

// Appends into the composed text; what does not fit is left out, and a line
// break goes in whole or not at all.
class Composer {
 public:
  // Ending the buffer at once makes it a valid empty text even if nothing is ever added.
  explicit Composer(char (&out)[kComposedTextSize]) : out_(out) { out_[0] = '\0'; }

  // One text; it ends a line, and every line feed inside it ends one too.
  void AddText(const char* text) {
    // The scan goes byte by byte; in Shift-JIS a second byte is 0x40 or higher, so none can be
    // mistaken for a line feed.
    for (const char* c = text; *c != '\0'; ++c) {
      if (*c == '\n') {
        EndLine();
      } else {
        Put(*c);
      }
    }
    // An empty text still ends a line here, so it leaves a blank line rather than vanishing.
    EndLine();
  }
  // Counts bytes without the end mark; a line break counts as two.
  int Length() const { return static_cast<int>(length_); }

 private:
  // One byte stays reserved for the end mark, so writing it at out_[length_] is in range even when
  // the text is full.
  static constexpr size_t kCapacity = kComposedTextSize - 1;

  // Only notes the break. "A\nB" followed by a second text "C" owes one break before B and one
  // before C, and the one after C is never written.
  void EndLine() {
    ++line_;
    ++breaksOwed_;
  }
  // Breaks are written only before the next character, so the text never
  // ends in one; lines past the last allowed are dropped.
  void Put(char c) {
    // Lines count from 0. Returning before the owed breaks are paid keeps a dropped line from
    // leaving an empty one behind.
    if (line_ >= kMaxComposedLines) return;
    // A break is the two characters backslash and n, not a line feed byte, so it needs room for
    // both.
    for (; breaksOwed_ > 0 && length_ + 2 <= kCapacity; --breaksOwed_) {
      out_[length_++] = '\\';
      out_[length_++] = 'n';
    }
    // If a break did not fit, the debt stays above 0 and this character and all later ones are
    // dropped; otherwise they would run on at the end of the wrong line.
    if (breaksOwed_ == 0 && length_ < kCapacity) out_[length_++] = c;
    out_[length_] = '\0';
  }

  char (&out_)[kComposedTextSize];
  size_t length_ = 0;
  int line_ = 0;
  int breaksOwed_ = 0;
};

}  // namespace

// Row 29 stays in the table so that the index equals the page number, but it is answered with null
// like a number out of range. Other pages get a pointer into the constant table, which callers
// neither free nor change.
const MessagePage* FindMessagePage(int page) {
  if (page < 0 || page > kLastMessagePage || page == kPageWithoutRow) return nullptr;
  // A new page needs both a higher kLastMessagePage and its row: a row left out at the end would
  // be filled with zeros, and id 0 counts as a text.
  return &kPages[page];
}

int ComposeMessagePage(int page, const MessageTextSource& texts, char (&out)[kComposedTextSize]) {
  // Built before the lookup, because its constructor empties the buffer; a page without a row then
  // gives length 0 and an empty text, not old contents.
  Composer composer(out);
  const MessagePage* row = FindMessagePage(page);
  if (row == nullptr) return 0;
  // The row's body ids are passed over for this page and the source is not asked, while its labels
  // still apply.
  if (page == kFixedTextPage) {
    composer.AddText(kFixedText);
    return composer.Length();
  }
  for (int16_t id : row->body) {
    // A negative id is a free slot and adds no line, unlike a text the source cannot give. On page
    // 7, if 304 is missing, the result starts with a break and 305 stays on the second line.
    if (id < 0) continue;
    const char* text = texts ? texts(id) : nullptr;
    composer.AddText(text != nullptr ? text : "");
  }
  return composer.Length();
}
