// The running game with the developer tools setting on or off for the test's lifetime, and key presses as the keyboard makes them.
#pragma once

#include <cstdlib>
#include <string>

#include "compat/input/VirtualKeys.h"
#include "devtools/CWin32DebugSystem.h"
#include "platform/graphics/CWin32Font.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/DebugStep.h"
#include "tests/support/HeadlessGame.h"

namespace devtoolsgame {

// Sets HOURGLASS_DEVTOOLS for its lifetime and gives back what was there.
class DevToolsSetting {
 public:
  explicit DevToolsSetting(bool on) {
    if (const char* old = std::getenv(kName)) {
      had_ = true;
      old_ = old;
    }
    if (on) {
      setenv(kName, "1", 1);
    } else {
      unsetenv(kName);
    }
  }
  ~DevToolsSetting() {
    if (had_) {
      setenv(kName, old_.c_str(), 1);
    } else {
      unsetenv(kName);
    }
  }
  DevToolsSetting(const DevToolsSetting&) = delete;
  DevToolsSetting& operator=(const DevToolsSetting&) = delete;

 private:
  static constexpr const char* kName = "HOURGLASS_DEVTOOLS";
  bool had_ = false;
  std::string old_;
};

// The game's debug system (the fade layer's debug step).
inline CWin32DebugSystem* DebugSystem() { return dynamic_cast<CWin32DebugSystem*>(CurrentDebugStep()); }

// Down for one frame, then up for two: the debug keys take a press on the
// frame right after a release as held.
inline void Press(hgtest::HeadlessGame& game, int virtualKey) {
  game.Input().SetKey(virtualKey, true);
  game.Frame();
  game.Input().SetKey(virtualKey, false);
  game.Frames(2);
}

// A line typed into the open console and sent with Enter.
inline void Enter(hgtest::HeadlessGame& game, const std::string& line) {
  game.Input().TypeText(line);
  Press(game, compat::input::kVkReturn);
}

inline int LayerScene(hgtest::HeadlessGame& game, int layer) {
  return game.State()->seqManager->Layer(layer).currentSceneId;
}

// The ring's lines from index from up to the write index, oldest first.
inline std::vector<std::string> RingSince(int from) {
  std::vector<std::string> lines;
  const CWin32Font* font = CWin32Font::Instance();
  for (int i = from; font != nullptr && i != font->NextRingIndex(); i = (i + 1) % CWin32Font::kRingLines) {
    lines.emplace_back(font->RingLine(i));
  }
  return lines;
}

inline std::string NewestRingLine() {
  const CWin32Font* font = CWin32Font::Instance();
  return font->RingLine((font->NextRingIndex() + CWin32Font::kRingLines - 1) % CWin32Font::kRingLines);
}

}  // namespace devtoolsgame
