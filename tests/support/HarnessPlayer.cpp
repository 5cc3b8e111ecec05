// The harness player: its key script, its arguments, the paced frame loop and what it reports.
#include "tests/support/HarnessPlayer.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "compat/input/VirtualKeys.h"
#include "compat/steam/HubAddress.h"
#include "compat/steam/SteamApi.h"
#include "net/CGameNetPlayer.h"
#include "net/CGameNetWork.h"
#include "net/SteamNet.h"
#include "modes/dori/root/VersusResultRows.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "world/chars/CCharDori.h"
#include "runtime/save/SaveData.h"
#include "steam/AchievementRecord.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ProcessLines.h"

namespace hgtest {
namespace {

// Turns a command line and key script into options, then plays the game without a window, frame by
// frame. Each turn of the loop in Run reads standard input, sets the scripted keys, files scene
// requests that are due, runs one frame and observes what changed. Observations go to the report
// file and, in shorter form, to the marks stream. They also fix the frame at which an anchor was
// reached, from which keys, scene requests and the end of the run are counted. Observe runs after
// the frame counter moves on, so a key due 0 frames after an anchor goes down in the very next
// frame.
constexpr int kFramesPerSecond = 60;
// Must match the six-entry array that Layers() returns, which Observe and Finish index with it; it
// also bounds the layer number an anchor may name.
constexpr int kLayers = 6;
constexpr int kAchievements = 35;
constexpr uint32_t kLargestAccount = 255;

uint64_t WallMs() { return WallClockMs(); }

// Line feeds are left alone, as script entries and input words are already split at them;
// stripping carriage returns lets files with CRLF line ends parse the same.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

using hgtest::ParseWholeNumber;

// One day at 60 frames a second, 5,184,000 frames. It bounds the parsed frame numbers, so adding
// an anchor's frame and an offset stays far from overflowing int64_t.
constexpr int64_t kLongestRun = int64_t{60} * 60 * 60 * 24;

// The logical keys by name and the keyboard keys of the default key table.
bool KeyOf(std::string_view name, int& out) {
  using namespace compat::input;
  struct Named {
    std::string_view name;
    int key;
  };
  // Letter keys are written as capitals because a letter's virtual key code is its capital's
  // character code.
  static constexpr Named kKeys[] = {{"up", kVkUp},       {"down", kVkDown},     {"left", kVkLeft},
                                    {"right", kVkRight}, {"triangle", 'S'},     {"decide", 'C'},
                                    {"cancel", 'X'},     {"square", 'Z'},       {"pause", kVkReturn}};
  for (const Named& key : kKeys) {
    if (key.name == name) {
      out = key.key;
      return true;
    }
  }
  int64_t code = 0;
  // Reaches keys that have no name in the table: "vk83" gives the same key as "triangle", since
  // 'S' is 83.
  if (name.starts_with("vk") && ParseWholeNumber(name.substr(2), 1, 255, code)) {
    out = static_cast<int>(code);
    return true;
  }
  return false;
}

// "F", "F-G" or "F-G/P", frames from the anchor.
bool ParseSpan(std::string_view text, int64_t& from, int64_t& to, int64_t& period) {
  // A period of 0 means the key is held through the whole span.
  period = 0;
  if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
    if (!ParseWholeNumber(text.substr(slash + 1), 1, kLongestRun, period)) return false;
    text = text.substr(0, slash);
  }
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    // A period needs a range to repeat in, so "10/5" is refused while "10-20/5" is accepted. A
    // lone frame becomes a span of one, with `to` equal to `from`.
    if (period > 0 || !ParseWholeNumber(text, 0, kLongestRun, from)) return false;
    to = from;
    return true;
  }
  return ParseWholeNumber(text.substr(0, dash), 0, kLongestRun, from) &&
         ParseWholeNumber(text.substr(dash + 1), 0, kLongestRun, to) && to >= from;
}

bool ParseEntry(std::string_view entry, HarnessKey& out) {
  // Splits at the last colon because a log or input fragment may hold colons itself, while a key
  // name has none. `out` may be half filled when this fails, so the caller must drop it.
  const size_t colon = entry.rfind(':');
  if (colon == std::string_view::npos || !KeyOf(Trim(entry.substr(colon + 1)), out.keyboardKey)) return false;
  std::string_view when = Trim(entry.substr(0, colon));
  out.anchor = HarnessAnchor{};
  if (when.starts_with('@')) {
    // The last plus is the one before the span; earlier ones belong to the anchor's fragment.
    // "@~a+b+5:up" waits for a log line holding "a+b" and presses up 5 frames later.
    const size_t plus = when.rfind('+');
    if (plus == std::string_view::npos || !ParseHarnessAnchor(when.substr(1, plus - 1), out.anchor)) return false;
    when = when.substr(plus + 1);
  }
  return ParseSpan(when, out.from, out.to, out.period);
}

// Tells whether two entries can share one record in `anchors_`. The occurrence counts too, so
// "2.32#1" and "2.32#2" are followed separately.
bool SameAnchor(const HarnessAnchor& a, const HarnessAnchor& b) {
  return a.kind == b.kind && a.layer == b.layer && a.scene == b.scene && a.occurrence == b.occurrence &&
         a.fragment == b.fragment;
}


// "LAYER.SCENE@FRAME" or "LAYER.SCENE@ANCHOR+FRAME", the anchor as a key entry writes it.
bool ParseSceneRequest(std::string_view text, HarnessPlayer::Options::SceneRequest& out) {
  const size_t at = text.find('@');
  if (at == std::string_view::npos) return false;
  HarnessAnchor target;
  // The target borrows the anchor syntax for its layer and scene only, so log and input forms are
  // refused, and so is an occurrence such as "2.32#2", which means nothing for a scene to be
  // entered.
  if (!ParseHarnessAnchor(text.substr(0, at), target) || target.kind != HarnessAnchor::Kind::kScene ||
      target.occurrence != 1) {
    return false;
  }
  HarnessPlayer::Options::SceneRequest request;
  request.layer = target.layer;
  request.scene = target.scene;
  std::string_view when = text.substr(at + 1);
  if (const size_t plus = when.rfind('+'); plus != std::string_view::npos) {
    if (!ParseHarnessAnchor(when.substr(0, plus), request.anchor)) return false;
    when = when.substr(plus + 1);
  }
  if (!ParseWholeNumber(when, 0, kLongestRun, request.after)) return false;
  out = std::move(request);
  return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

// Reads "~text" (a log line holding the text), "!word" (an input line equal to the word) or
// "LAYER.SCENE#N" (the Nth arrival, the first when "#N" is left out). `out` changes only on
// success.
bool ParseHarnessAnchor(std::string_view text, HarnessAnchor& out) {
  HarnessAnchor anchor;
  if (text.starts_with('~') || text.starts_with('!')) {
    if (text.size() < 2) return false;
    anchor.kind = text.starts_with('~') ? HarnessAnchor::Kind::kLog : HarnessAnchor::Kind::kInput;
    anchor.fragment = std::string(text.substr(1));
    out = std::move(anchor);
    return true;
  }
  anchor.kind = HarnessAnchor::Kind::kScene;
  int64_t occurrence = 1;
  const size_t hash = text.find('#');
  // The occurrence has to be cut off before the scene number is parsed, or "32#2" would be taken
  // as the number.
  if (hash != std::string_view::npos) {
    if (!ParseWholeNumber(text.substr(hash + 1), 1, 1000, occurrence)) return false;
    text = text.substr(0, hash);
  }
  const size_t dot = text.find('.');
  int64_t layer = 0;
  int64_t scene = 0;
  // The layer's range is what allows PressKeys to index `lastScenes_` with it unchecked.
  if (dot == std::string_view::npos || !ParseWholeNumber(text.substr(0, dot), 0, kLayers - 1, layer) ||
      !ParseWholeNumber(text.substr(dot + 1), 0, 255, scene)) {
    return false;
  }
  anchor.layer = static_cast<int>(layer);
  anchor.scene = static_cast<int>(scene);
  anchor.occurrence = static_cast<int>(occurrence);
  out = std::move(anchor);
  return true;
}

// Keys gather in a local list, so one bad entry refuses the whole script and leaves `out` as it
// was.
bool ParseHarnessScript(std::string_view text, std::vector<HarnessKey>& out, std::string* error) {
  std::vector<HarnessKey> keys;
  while (!text.empty()) {
    // Entries are split before comments are cut, so a semicolon inside a comment ends it and the
    // words after it are read as a new entry. For the same reason a fragment cannot hold a
    // semicolon.
    const size_t end = text.find_first_of(";\n");
    std::string_view entry = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // An entry that starts with '@' keeps its '#', which marks the occurrence there, as in
    // "@2.32#2+5:up". Such an entry therefore cannot carry a comment behind it.
    if (const size_t comment = entry.find('#'); comment != std::string_view::npos && !entry.starts_with('@')) {
      entry = entry.substr(0, comment);
    } else if (entry.starts_with('#')) {
      entry = {};
    }
    entry = Trim(entry);
    if (entry.empty()) continue;
    HarnessKey key;
    if (!ParseEntry(entry, key)) {
      if (error != nullptr) *error = "bad key entry \"" + std::string(entry) + "\"";
      return false;
    }
    keys.push_back(std::move(key));
  }
  out = std::move(keys);
  return true;
}

bool HarnessPlayer::ParseArguments(int argc, char** argv, Options& out, std::FILE* errors) {
  Options options;
  std::string scriptText;
  bool haveReport = false;
  const bool read = hgtest::ReadOptionPairs(argc, argv, "harness-player", errors, [&](std::string_view key,
                                                                                     std::string_view value) {
    int64_t number = 0;
    // Where a value is checked in the condition itself, a bad value falls through to the last
    // else, so it is refused just like an unknown option. The other branches report a bad value
    // through `good`.
    bool good = true;
    if (key == "--res") {
      options.dataFolder = std::string(value);
    } else if (key == "--account" && ParseWholeNumber(value, 1, kLargestAccount, number)) {
      options.account = static_cast<uint32_t>(number);
    } else if (key == "--name" && !value.empty() && value.size() < 64) {
      options.name = std::string(value);
    } else if (key == "--hub") {
      compat::steam::HubAddress hub;
      // Checked here so that a bad address stops the run early; the text is kept and Start parses
      // it again.
      good = compat::steam::ParseHubAddress(value, hub);
      options.hub = std::string(value);
    } else if (key == "--storage" && !value.empty()) {
      options.storage = std::string(value);
    } else if (key == "--keys") {
      // Scripts from repeated --keys and --key-file options add up. The line feed keeps the last
      // entry of one from running into the first of the next, and the sum is parsed once after the
      // options are read.
      scriptText += std::string(value) + "\n";
    } else if (key == "--key-file") {
      std::string file;
      good = ReadFile(std::string(value), file);
      scriptText += file + "\n";
    } else if (key == "--frames" && ParseWholeNumber(value, 1, kLongestRun, number)) {
      options.frameLimit = number;
    } else if (key == "--end") {
      const size_t plus = value.rfind('+');
      HarnessAnchor anchor;
      // The anchor needs its '@' and an offset even when that is zero: "@~ready+0" ends the run as
      // soon as a log line holds "ready".
      good = value.starts_with('@') && plus != std::string_view::npos &&
             ParseHarnessAnchor(value.substr(1, plus - 1), anchor) &&
             ParseWholeNumber(value.substr(plus + 1), 0, kLongestRun, options.endAfter);
      options.endAnchor = anchor;
    } else if (key == "--report" && !value.empty()) {
      options.report = std::string(value);
      haveReport = true;
    } else if (key == "--watch" && !value.empty()) {
      options.watched.emplace_back(value);
    } else if (key == "--picture") {
      // PATH@FRAME
      const size_t at = value.rfind('@');
      // The last '@' splits, so the path may hold others; `at > 0` refuses an empty path.
      good = at != std::string_view::npos && at > 0 && ParseWholeNumber(value.substr(at + 1), 0, kLongestRun, number);
      options.picture = std::string(value.substr(0, at == std::string_view::npos ? 0 : at));
      options.pictureFrame = number;
    } else if (key == "--cloud-save" && !value.empty()) {
      options.cloudSave = std::string(value);
    } else if (key == "--devtools" && (value == "0" || value == "1")) {
      options.devtools = value == "1" ? 1 : 0;
    } else if (key == "--scene") {
      Options::SceneRequest request;
      good = ParseSceneRequest(value, request);
      options.sceneRequests.push_back(std::move(request));
    } else {
      good = false;
    }
    return good;
  });
  if (!read) return false;
  std::string error;
  if (!ParseHarnessScript(scriptText, options.keys, &error)) {
    std::fprintf(errors, "harness-player: %s\n", error.c_str());
    return false;
  }
  // The report is the one option that must be given.
  if (!haveReport) {
    std::fprintf(errors,
                 "usage: hourglass-harness-player --report FILE [--res DIR] [--account 1-%u] [--name TEXT] "
                 "[--hub HOST:PORT] [--storage DIR] [--keys SCRIPT] [--key-file FILE] [--frames N] "
                 "[--end @ANCHOR+N] [--watch TEXT] [--picture PNG@FRAME] [--cloud-save FILE] [--devtools 0|1] "
                 "[--scene LAYER.SCENE@[ANCHOR+]FRAME]\n",
                 kLargestAccount);
    return false;
  }
  out = std::move(options);
  return true;
}

HarnessPlayer::HarnessPlayer(Options options, std::FILE* marks) : options_(std::move(options)), marks_(marks) {
  // Keeps one record for each distinct anchor, however many keys, requests or end conditions use
  // it. Start anchors are left out because AnchorFrame answers 0 for them without a record.
  const auto remember = [this](const HarnessAnchor& anchor) {
    for (const AnchorSeen& seen : anchors_) {
      if (SameAnchor(seen.anchor, anchor)) return;
    }
    anchors_.push_back(AnchorSeen{anchor, 0, std::nullopt});
  };
  for (const HarnessKey& key : options_.keys) {
    if (key.anchor.kind != HarnessAnchor::Kind::kStart) remember(key.anchor);
  }
  if (options_.endAnchor) remember(*options_.endAnchor);
  for (const Options::SceneRequest& request : options_.sceneRequests) {
    if (request.anchor.kind != HarnessAnchor::Kind::kStart) remember(request.anchor);
  }
  requested_.assign(options_.sceneRequests.size(), false);
  // -1 stands for nothing seen yet, so the first Observe reports each layer whose scene id is not
  // -1.
  lastScenes_.assign(kLayers, -1);
}

HarnessPlayer::~HarnessPlayer() {
  // Start may have failed before making either the game or the report, so both can be null here.
  game_.reset();
  if (report_ != nullptr) std::fclose(report_);
}

void HarnessPlayer::Note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLineV(report_, format, args);
  va_end(args);
}

void HarnessPlayer::Mark(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLineV(marks_, format, args);
  va_end(args);
}

// Opens the report first, since Note writes to it from the first Observe on. Each failure leaves a
// mark naming the step and makes Run return 1.
bool HarnessPlayer::Start() {
  report_ = std::fopen(options_.report.c_str(), "w");
  if (report_ == nullptr) {
    Mark("error report");
    return false;
  }
  // Read by the game at start-up and by its debug keys every frame.
  if (options_.devtools == 1) ::setenv("HOURGLASS_DEVTOOLS", "1", 1);
  // With neither 0 nor 1 given, the variable stays as the process inherited it.
  if (options_.devtools == 0) ::unsetenv("HOURGLASS_DEVTOOLS");
  HeadlessOptions options;
  options.dataFolder = options_.dataFolder;
  options.steam.accountId = options_.account;
  options.steam.personaName = options_.name;
  options.steam.storageRoot = options_.storage.string();
  if (!options_.hub.empty()) {
    compat::steam::HubAddress hub;
    if (compat::steam::ParseHubAddress(options_.hub, hub)) options.steam.hub = hub;
  }
  if (!options_.cloudSave.empty()) {
    std::string bytes;
    if (!ReadFile(options_.cloudSave, bytes)) {
      Mark("error cloud save");
      return false;
    }
    options.cloudSave.assign(bytes.begin(), bytes.end());
  }
  // Pictures cost time: drawn only when one is wanted, and only that frame.
  options.pixels = !options_.picture.empty();
  // Drawing is set up but skipped from the start; Run lifts the skip around the one frame wanted.
  options.skipPixels = options.pixels;
  // The game's clock keeps up with the wall clock, as the other players' do.
  options.clockStart = static_cast<uint32_t>(WallMs());
  // Loads finish as they start, so a frame's work is its own.
  game_ = std::make_unique<HeadlessGame>(std::move(options));
  if (!game_->Start()) {
    Mark("error start");
    return false;
  }
  Mark("started %llu", static_cast<unsigned long long>(WallMs()));
  return true;
}

// Gives std::nullopt until the anchor is reached, which callers take as not due yet.
std::optional<int64_t> HarnessPlayer::AnchorFrame(const HarnessAnchor& anchor) const {
  if (anchor.kind == HarnessAnchor::Kind::kStart) return 0;
  for (const AnchorSeen& seen : anchors_) {
    if (SameAnchor(seen.anchor, anchor)) return seen.frame;
  }
  return std::nullopt;
}

// Sets each key the script names on every frame, so a key is let go simply by no entry wanting it
// down.
void HarnessPlayer::PressKeys(int64_t frame) {
  std::vector<std::pair<int, bool>> states;
  for (const HarnessKey& key : options_.keys) {
    std::optional<int64_t> base = AnchorFrame(key.anchor);
    // A key counted from a scene is pressed only while its layer still holds it.
    if (key.anchor.kind == HarnessAnchor::Kind::kScene && lastScenes_[key.anchor.layer] != key.anchor.scene) {
      base.reset();
    }
    // Both ends of the span count. With the anchor at frame 100, "10-20/5" gives single presses at
    // frames 110, 115 and 120, while "10-20" holds the key from 110 through 120.
    const bool inSpan = base && frame >= *base + key.from && frame <= *base + key.to;
    const bool down = inSpan && (key.period == 0 || (frame - *base - key.from) % key.period == 0);
    bool found = false;
    for (auto& [code, held] : states) {
      if (code == key.keyboardKey) {
        // Entries for the same key are joined with "or"; setting them one by one would let a later
        // idle entry release a key an earlier one holds.
        held = held || down;
        found = true;
      }
    }
    if (!found) states.emplace_back(key.keyboardKey, down);
  }
  for (const auto& [code, held] : states) game_->Input().SetKey(code, held);
}

void HarnessPlayer::RequestScenes(int64_t frame) {
  Global* global = game_->State();
  // Returning before anything is marked keeps the requests waiting for a later frame.
  if (global == nullptr || global->seqManager == nullptr) return;
  for (size_t i = 0; i < options_.sceneRequests.size(); ++i) {
    const Options::SceneRequest& request = options_.sceneRequests[i];
    const std::optional<int64_t> base = AnchorFrame(request.anchor);
    // Each request is filed once, at the first frame at or past its due time, so one that could
    // not be filed on time still goes out later.
    if (requested_[i] || !base || frame < *base + request.after) continue;
    requested_[i] = true;
    global->seqManager->Layer(request.layer).SetNextSeq(0, request.scene, "");
  }
}

// -1 stands for both no session and no entry for this player.
int HarnessPlayer::MySemantics() const {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return -1;
  const CGameNetPlayer* mine = session->GetMyPlayerInfo();
  return mine != nullptr ? mine->Semantics() : -1;
}

void HarnessPlayer::Observe(int64_t frame) {
  const unsigned long long wall = WallMs();
  const std::array<LayerState, 6> layers = game_->Layers();
  for (int layer = 0; layer < kLayers; ++layer) {
    const LayerState& state = layers[layer];
    // Arrivals are seen as changes of the id between two frames, so entering the same scene again
    // without another in between is not counted.
    if (state.currentSceneId == lastScenes_[layer]) continue;
    lastScenes_[layer] = state.currentSceneId;
    Note("scene %lld %llu %d %d %d %s", static_cast<long long>(frame), wall, layer, state.currentSceneId,
         state.requestInt, state.requestText.c_str());
    Mark("scene %d %d %d", layer, state.currentSceneId, state.requestInt);
    for (AnchorSeen& seen : anchors_) {
      if (seen.anchor.kind != HarnessAnchor::Kind::kScene || seen.frame || seen.anchor.layer != layer ||
          seen.anchor.scene != state.currentSceneId) {
        continue;
      }
      // The frame is set once and then kept. For "2.32#2" the first arrival raises the count to 1
      // and the second to 2, which fixes the frame; later arrivals are skipped above.
      if (++seen.arrivals == seen.anchor.occurrence) seen.frame = frame;
    }
  }
  const std::vector<std::string> lines = game_->LogLines();
  // `logSeen_` carries over between calls so each line is handled once, which relies on LogLines()
  // giving the list from its beginning each time.
  for (; logSeen_ < lines.size(); ++logSeen_) {
    const std::string& line = lines[logSeen_];
    Note("log %lld %llu %s", static_cast<long long>(frame), wall, line.c_str());
    for (const std::string& watched : options_.watched) {
      if (line.find(watched) != std::string::npos) {
        Mark("watch %llu %s", wall, line.c_str());
        // One mark for a line is enough, even when it holds several watched texts.
        break;
      }
    }
    for (AnchorSeen& seen : anchors_) {
      if (seen.anchor.kind == HarnessAnchor::Kind::kLog && !seen.frame &&
          line.find(seen.anchor.fragment) != std::string::npos) {
        seen.frame = frame;
      }
    }
  }
  // The result's rows as the result scene keeps them: count, first row in
  // use, then each row's player number (-1 for an empty row).
  std::string rows;
  Global* global = game_->State();
  if (global != nullptr && global->seqManager != nullptr) {
    // The cast gives null when layer 2 holds no scene or one without result rows, and `rows` then
    // stays empty.
    auto* holder = dynamic_cast<VersusResultRowsHolder*>(global->seqManager->Layer(2).scene);
    if (const VersusResultRows* list = holder != nullptr ? holder->ResultRows() : nullptr) {
      rows = std::to_string(list->count) + " " + std::to_string(list->firstUsed);
      for (const CCharDori* hero : list->heroes) rows += " " + std::to_string(hero != nullptr ? hero->playerIndex : -1);
    }
  }
  // Going back to empty is remembered but not written, so the same rows appearing again later are
  // reported again.
  if (rows != lastRows_) {
    lastRows_ = rows;
    if (!rows.empty()) {
      Note("rows %lld %s", static_cast<long long>(frame), rows.c_str());
      Mark("rows %s", rows.c_str());
    }
  }
  const int semantics = MySemantics();
  if (semantics != lastSemantics_) {
    lastSemantics_ = semantics;
    Note("semantics %lld %llu %d", static_cast<long long>(frame), wall, semantics);
    Mark("semantics %d", semantics);
  }
  // Flushed each time so that the report is complete up to the last observed frame even if the
  // process is killed.
  std::fflush(report_);
}

// Returns false once standard input has ended, which ends the run; starting the player with an
// empty input therefore stops it at frame 0.
bool HarnessPlayer::ReadInput(int64_t frame) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // A zero timeout makes this a check only, so a quiet input never holds up the frame.
  if (!inputOpen_ || ::poll(&input, 1, 0) <= 0) return inputOpen_;
  char bytes[256];
  const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  // A read of 0 bytes is the end of the input, while an interrupted or empty read is tried again
  // next frame. An unfinished last word is dropped at the end.
  if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
    inputOpen_ = false;
    return false;
  }
  if (got > 0) input_.append(bytes, static_cast<size_t>(got));
  // One read may bring several words or only part of one; the part stays in `input_` until its
  // line feed comes. Input anchors need the whole word to match, unlike log anchors, which look
  // for a fragment.
  for (size_t end = input_.find('\n'); end != std::string::npos; end = input_.find('\n')) {
    const std::string word(Trim(std::string_view(input_).substr(0, end)));
    input_.erase(0, end + 1);
    Note("input %lld %s", static_cast<long long>(frame), word.c_str());
    for (AnchorSeen& seen : anchors_) {
      if (seen.anchor.kind == HarnessAnchor::Kind::kInput && !seen.frame && seen.anchor.fragment == word) {
        seen.frame = frame;
      }
    }
  }
  // A word too long for a line is dropped, so the buffer stays small.
  if (input_.size() > 1024) input_.clear();
  return true;
}

// Reads the closing state out of the game, so it has to run before Run drops `game_`.
void HarnessPlayer::Finish() {
  if (game_ == nullptr || report_ == nullptr) return;
  if (const SaveData* save = game_->SaveBlock()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(save);
    std::string hex;
    hex.reserve(sizeof(SaveData) * 2);
    constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < sizeof(SaveData); ++i) {
      // Two digits a byte in memory order, high half first: a byte of 63 becomes "3f".
      hex.push_back(kDigits[bytes[i] >> 4]);
      hex.push_back(kDigits[bytes[i] & 15]);
    }
    Note("save %s", hex.c_str());
  }
  std::string flags;
  if (const Global* global = game_->State(); global != nullptr && global->eventFlags != nullptr) {
    for (int flag = 0; flag < FlagSet::kFlags; ++flag) {
      // Each number brings its own leading space, so the line reads "flags 3 17", or just "flags"
      // when none is set.
      if (global->eventFlags->Test(flag)) flags += " " + std::to_string(flag);
    }
  }
  Note("flags%s", flags.c_str());
  Mark("flags%s", flags.c_str());
  const std::array<LayerState, 6> layers = game_->Layers();
  for (int layer = 0; layer < kLayers; ++layer) Note("final %d %d", layer, layers[layer].currentSceneId);
  std::string achieved;
  if (compat::steam::ISteamUserStats* stats = compat::steam::SteamUserStats()) {
    for (int id = 0; id < kAchievements; ++id) {
      char name[kAchievementNameSize] = {};
      FormatAchievementName(id, name);
      bool got = false;
      // An id whose name comes out empty is skipped, and `got` counts only when the call itself
      // succeeds.
      if (name[0] != '\0' && stats->GetAchievement(name, &got) && got) achieved += " " + std::to_string(id);
    }
  }
  Note("achievements%s", achieved.c_str());
  Mark("achievements%s", achieved.c_str());
  const SteamNet* net = SteamNet::Current();
  Note("net %d", net != nullptr ? net->Phase() : -1);
  Mark("net %d", net != nullptr ? net->Phase() : -1);
  std::fflush(report_);
}

int HarnessPlayer::Run() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  // Blocked signals stay pending rather than ending the process, so the loop can notice them
  // between frames and still write the closing report. This comes before Start because threads
  // inherit the mask of the thread that makes them.
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  // With this, writing marks after the reader has gone fails with an error instead of killing the
  // player.
  signal(SIGPIPE, SIG_IGN);
  if (!Start()) return 1;
  const auto frameTime = std::chrono::microseconds(1000000 / kFramesPerSecond);
  const auto begin = std::chrono::steady_clock::now();
  // Kept unsigned so that the difference taken below stays right when the 32-bit clock wraps.
  const uint32_t clockBegin = game_->Clock().Now();
  auto next = begin;
  int64_t frame = 0;
  const char* reason = "frames";
  // Catches scenes and log lines from start-up, so anchors they meet count from frame 0.
  Observe(frame);
  while (true) {
    if (StopSignalPending()) {
      reason = "signal";
      break;
    }
    if (!ReadInput(frame)) {
      reason = "input";
      break;
    }
    // Tested before the frame is run, so "--frames 100" runs frames 0 to 99 and the end line says
    // 100.
    if (frame >= options_.frameLimit) break;
    if (options_.endAnchor) {
      const std::optional<int64_t> at = AnchorFrame(*options_.endAnchor);
      if (at && frame >= *at + options_.endAfter) {
        reason = "end";
        break;
      }
    }
    PressKeys(frame);
    RequestScenes(frame);
    // The time the wall clock has run ahead of the game's is this frame's work.
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    // If 50 ms have passed on the wall and 33 on the game's clock, the frame is told 17; a game
    // clock that is ahead gives 0.
    const int64_t behind = wall.count() - static_cast<int64_t>(game_->Clock().Now() - clockBegin);
    const bool drawn = frame == options_.pictureFrame;
    if (drawn) game_->SkipPixels(false);
    const bool goOn = game_->Frame(behind > 0 ? static_cast<uint32_t>(behind) : 0);
    ++frame;
    // A frame that ended the game is not observed, though Finish still reads the state it left.
    if (goOn) Observe(frame);
    if (drawn) {
      Mark(game_->SaveBackBufferPng(options_.picture.string()) ? "picture %s" : "no picture %s",
           options_.picture.c_str());
      game_->SkipPixels(true);
    }
    if (!goOn) {
      reason = "game";
      break;
    }
    // Stepping from the planned time rather than from now keeps small sleep errors from adding up.
    next += frameTime;
    const auto now = std::chrono::steady_clock::now();
    // After a slow frame the schedule starts afresh from now, so lost time is not made up by a
    // burst of frames without sleep; the game's clock catches up through `behind` instead.
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
  }
  Finish();
  Note("end %s %lld", reason, static_cast<long long>(frame));
  Mark("end %s %lld", reason, static_cast<long long>(frame));
  // The game is taken down before "bye", so a reader that gets this mark knows the teardown
  // finished too.
  game_.reset();
  Mark("bye");
  // Every way out of the loop gives 0; the reason is only in the end line.
  return 0;
}

int RunHarnessPlayer(int argc, char** argv) {
  HarnessPlayer::Options options;
  // Bad arguments give 2, apart from the 1 of a failed start.
  if (!HarnessPlayer::ParseArguments(argc, argv, options, stderr)) return 2;
  HarnessPlayer player(std::move(options), stdout);
  return player.Run();
}

}  // namespace hgtest
