// Typed text as both input sources keep it: taken in order, in parts of any size, bounded when nobody takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compat/input/ScriptedInput.h"
#include "compat/input/SdlInput.h"
#include "compat/input/TypedText.h"
#include "compat/input/VirtualKeys.h"

namespace typedtexttest {

using compat::input::ScriptedInput;
using compat::input::SdlInput;
using compat::input::TypedText;

// TakeAll empties an input source by taking parts until a take gives 0, and the tests compare the
// joined text with what went in. A part is capped at the 64-byte buffer. Sizes count bytes, so a
// character may be split between two takes and is whole again only after joining.
std::string TakeAll(compat::input::InputSystem& input, size_t part) {
  std::string taken;
  char buffer[64];
  for (size_t count; (count = input.TakeTypedText(buffer, std::min(part, sizeof buffer))) != 0;) {
    taken.append(buffer, count);
  }
  return taken;
}

TEST(TypedText, IsTakenInOrderAndBounded) {
  ScriptedInput input;
  input.TypeText("add");
  input.TypeText("hero あ");
  // In UTF-8 the parts of three are "add", "her", then "o " with the first byte of the kana, then
  // its last two bytes.
  EXPECT_EQ(TakeAll(input, 3), "addhero あ");
  EXPECT_EQ(TakeAll(input, 3), "") << "taken once";
  input.TypeText(std::string(TypedText::kCapacity + 100, 'x'));
  // The 100 bytes beyond the capacity are dropped, not kept for a later take.
  EXPECT_EQ(TakeAll(input, 64).size(), TypedText::kCapacity);
  input.TypeText("left");
  input.ClearTypedText();
  EXPECT_EQ(TakeAll(input, 64), "");
  char none = 0;
  EXPECT_EQ(input.TakeTypedText(&none, 0), 0u);
  // A null buffer takes nothing, even with a size given.
  EXPECT_EQ(input.TakeTypedText(nullptr, 10), 0u);
}

TEST(TypedText, SdlTextEventsAndTheConsoleKeysArrive) {
  SdlInput input;
  if (!input.Ready()) {
    GTEST_SKIP() << "SDL events are not available here";
  }
  // Drains text that may be waiting in SDL already, so the comparison sees only what is pushed
  // below.
  TakeAll(input, 64);
  ASSERT_TRUE(SdlInput::PushTextForTests("help"));
  ASSERT_TRUE(SdlInput::PushTextForTests(" 1"));
  EXPECT_EQ(TakeAll(input, 64), "help 1");
  for (const int key : {compat::input::kVkF2, compat::input::kVkOemBackquote, compat::input::kVkBack}) {
    ASSERT_TRUE(SdlInput::PushKeyForTests(key, true)) << key;
    EXPECT_NE(input.GetAsyncKeyState(key), 0) << key;
    ASSERT_TRUE(SdlInput::PushKeyForTests(key, false)) << key;
    EXPECT_EQ(input.GetAsyncKeyState(key), 0) << key;
  }
}

}  // namespace typedtexttest
