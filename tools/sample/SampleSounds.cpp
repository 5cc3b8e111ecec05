// Sample sounds: the common sound-effect list and the music list, with short generated tones in the game's "rvw" container.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/SampleTree.h"
#include "tools/writers/RvwWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

constexpr uint32_t kRate = 22050;

// "tagCscvSEList": row 0 is the list's header row, without a sound.
struct SoundEffectRow {
  int32_t number;
  char name[32];
  char folder[64];
  char file[128];
  uint32_t buffer;  // filled at load
};
static_assert(sizeof(SoundEffectRow) == 232);

// "tagCscvBGMList": the file name ends ".wav"; the game reads the ".rvw" beside it.
struct MusicRow {
  int32_t number;
  char name[32];
  char folder[64];
  char file[388];
  uint32_t runtime;
};
static_assert(sizeof(MusicRow) == 492);

// A tone of the given pitch with a short fade at both ends, so it clicks nowhere.
std::vector<int16_t> Tone(double hertz, uint32_t frames, double volume) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr uint32_t kFade = 256;
  std::vector<int16_t> samples(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    double envelope = 1.0;
    if (i < kFade) envelope = static_cast<double>(i) / kFade;
    if (frames - i < kFade) envelope = static_cast<double>(frames - i) / kFade;
    double value = std::sin(2.0 * kPi * hertz * static_cast<double>(i) / kRate) * volume * envelope;
    samples[i] = static_cast<int16_t>(std::lround(value * 32767.0));
  }
  return samples;
}

struct Effect {
  const char* name;
  double hertz;
  uint32_t milliseconds;
};

constexpr Effect kEffects[] = {
    {"SE_CURSOR", 880.0, 60},  {"SE_DECIDE", 1320.0, 90}, {"SE_CANCEL", 440.0, 90},  {"SE_BUZZER", 180.0, 160},
    {"SE_COIN", 1760.0, 120},  {"SE_HIT", 220.0, 80},     {"SE_LEVELUP", 990.0, 250}, {"SE_TIMER", 660.0, 50},
};

struct Music {
  const char* name;
  double hertz;
};

constexpr Music kMusic[] = {{"BGM_TITLE", 262.0}, {"BGM_FIELD", 330.0}, {"BGM_BATTLE", 392.0}};

}  // namespace

void BuildSampleSounds(SampleTree& tree) {
  TableWriter effects(sizeof(SoundEffectRow));
  SoundEffectRow header{};
  SetText(header.name, "CommonSE");
  effects.AddRecord(header);
  for (size_t i = 0; i < std::size(kEffects); ++i) {
    const Effect& effect = kEffects[i];
    std::string file = "se_common_" + std::to_string(i + 1);
    SoundEffectRow row{};
    row.number = static_cast<int32_t>(i + 1);
    SetText(row.name, effect.name);
    SetText(row.folder, "res/SE/common");
    SetText(row.file, file + ".wav");
    effects.AddRecord(row);
    uint32_t frames = kRate * effect.milliseconds / 1000;
    writers::RvwWriter wave;
    wave.AddFormat(writers::RvwFormat::Pcm(1, kRate, 16)).AddData(writers::PcmBytes(Tone(effect.hertz, frames, 0.5)));
    tree.AddFile("res/SE/common/" + file + ".rvw", wave.Bytes());
  }
  tree.AddGlobalTable("CommonSE.dat", effects.Bytes());

  // Two seconds of music each, looping over the whole second second.
  TableWriter music(sizeof(MusicRow));
  for (size_t i = 0; i < std::size(kMusic); ++i) {
    std::string file = "bgm_" + std::to_string(i + 1);
    MusicRow row{};
    row.number = static_cast<int32_t>(i);
    SetText(row.name, kMusic[i].name);
    SetText(row.folder, "res/BGM");
    SetText(row.file, file + ".wav");
    music.AddRecord(row);
    writers::RvwWriter wave;
    wave.AddFormat(writers::RvwFormat::Pcm(1, kRate, 16))
        .AddData(writers::PcmBytes(Tone(kMusic[i].hertz, 2 * kRate, 0.3)))
        .AddLoop(kRate, 2 * kRate);
    tree.AddFile("res/BGM/" + file + ".rvw", wave.Bytes());
  }
  tree.AddGlobalTable("BGM_List.dat", music.Bytes());
}

}  // namespace hgtools
