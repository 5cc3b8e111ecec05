// HarnessPlayer: one whole game in a process of its own, played by a key script on a clock paced to the wall clock, that reports its scenes, log lines and save block to a file and marks its scene changes on standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hgtest {

class HeadlessGame;

// A moment of the run a key script counts from: the start, the k-th time a
// layer takes a scene, or the first log line holding a fragment.
struct HarnessAnchor {
  enum class Kind { kStart, kScene, kLog, kInput };
  Kind kind = Kind::kStart;
  int layer = 0;
  int scene = 0;
  int occurrence = 1;
  std::string fragment;
};

// A key held down from frame `from` to frame `to` (both included), counted
// from its anchor.
struct HarnessKey {
  HarnessAnchor anchor;
  int64_t from = 0;
  int64_t to = 0;
  // Above 0: pressed for one frame every `period` frames of the span instead of held.
  int64_t period = 0;
  int keyboardKey = 0;
};

// Script entries, separated by ';' or line feeds ('#' starts a comment):
//   FRAME[-FRAME[/PERIOD]]:KEY         from the start; with a period, tapped
//                                      on every PERIOD-th frame of the span
//   @LAYER.SCENE[#K]+FRAME[-FRAME]:KEY the K-th time (1st) the layer takes the
//                                      scene, and only while it holds it
//   @~FRAGMENT+FRAME[-FRAME]:KEY       the first log line that holds the fragment
//   @!WORD+FRAME[-FRAME]:KEY           the first line WORD on standard input
// Keys: up, down, left, right, triangle, decide, cancel, square, pause, or
// vkN for keyboard key N. False with the reason for a bad entry.
bool ParseHarnessScript(std::string_view text, std::vector<HarnessKey>& out, std::string* error);
// One anchor as written after '@' ("2.42", "1.10#2", "~text"); false when bad.
bool ParseHarnessAnchor(std::string_view text, HarnessAnchor& out);

class HarnessPlayer {
 public:
  struct Options {
    // The game folder holding res/...; empty: the sample data.
    std::filesystem::path dataFolder;
    uint32_t account = 1;
    std::string name;
    // The hub of the versus session, "host:port"; empty: offline.
    std::string hub;
    // The Steam stand-in's folder; empty: a fresh one of the player's own.
    std::filesystem::path storage;
    std::vector<HarnessKey> keys;
    int64_t frameLimit = 60 * 60 * 5;
    // The run ends this many frames after the anchor, when given.
    std::optional<HarnessAnchor> endAnchor;
    int64_t endAfter = 0;
    std::filesystem::path report;
    // Log lines holding one of these are also marked on standard output.
    std::vector<std::string> watched;
    // A picture of the screen at that frame; drawn frames only then.
    std::filesystem::path picture;
    int64_t pictureFrame = -1;
    // The cloud save the title loads; empty: none (a new game).
    std::filesystem::path cloudSave;
    // Starts the game with the developer tools setting on.
    // --devtools: 1 sets the developer tools setting, 0 clears it; not given,
    // the process keeps what its environment says.
    int devtools = -1;
    // Scenes asked for in a layer, `after` frames from the anchor.
    struct SceneRequest {
      HarnessAnchor anchor;
      int64_t after = 0;
      int layer = 0;
      int scene = 0;
    };
    std::vector<SceneRequest> sceneRequests;
  };

  // Reads the arguments (see the usage line); false with a line on `errors`.
  static bool ParseArguments(int argc, char** argv, Options& out, std::FILE* errors);

  HarnessPlayer(Options options, std::FILE* marks);
  ~HarnessPlayer();
  HarnessPlayer(const HarnessPlayer&) = delete;
  HarnessPlayer& operator=(const HarnessPlayer&) = delete;

  // Plays until the frame limit, the end anchor, the game's own end, SIGTERM
  // or SIGINT, or the end of standard input; the exit code.
  int Run();

 private:
  struct AnchorSeen {
    HarnessAnchor anchor;
    int arrivals = 0;
    std::optional<int64_t> frame;
  };

  bool Start();
  void PressKeys(int64_t frame);
  void RequestScenes(int64_t frame);
  void Observe(int64_t frame);
  void Finish();
  // Takes in standard input's lines (each one a word for the input anchors);
  // false once it has ended.
  bool ReadInput(int64_t frame);
  void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Mark(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::optional<int64_t> AnchorFrame(const HarnessAnchor& anchor) const;
  int MySemantics() const;

  Options options_;
  std::FILE* marks_;
  std::FILE* report_ = nullptr;
  std::unique_ptr<HeadlessGame> game_;
  std::vector<AnchorSeen> anchors_;
  std::vector<int> lastScenes_;
  size_t logSeen_ = 0;
  std::string lastRows_;
  int lastSemantics_ = -1;
  bool inputOpen_ = true;
  std::string input_;
  std::vector<bool> requested_;
};

// The program's body: arguments, the run, the exit code.
int RunHarnessPlayer(int argc, char** argv);

}  // namespace hgtest
