// Sample sounds: the common and the four modes' sound-effect lists and the music list, with short generated tones in the game's "rvw" container.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "runtime/sound/SoundRows.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/RvwWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

constexpr uint32_t kRate = 22050;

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

std::vector<uint8_t> ToneFile(double hertz, uint32_t milliseconds, double volume) {
  RvwWriter wave;
  wave.AddFormat(RvwFormat::Pcm(1, kRate, 16))
      .AddData(PcmBytes(Tone(hertz, kRate * milliseconds / 1000, volume)));
  return wave.Bytes();
}

struct Effect {
  int32_t number;
  const char* name;
  double hertz;
  uint32_t milliseconds;
};

// The common numbers the game plays by number: 0 decide, 1 cursor, 2 cancel,
// 3 not allowed, 9 a message's next page, 10 the last seconds' beep; the rest by name.
constexpr Effect kCommonEffects[] = {
    {0, "SE_DECIDE", 1320.0, 90}, {1, "SE_CURSOR", 880.0, 60}, {2, "SE_CANCEL", 440.0, 90},
    {3, "SE_BUZZER", 180.0, 160}, {4, "SE_COIN", 1760.0, 120}, {5, "SE_LEVELUP", 990.0, 250},
    {6, "SE_TIMER", 660.0, 50},   {7, "SE_OPEN", 520.0, 80},   {8, "SE_CLOSE", 390.0, 80},
    {9, "SE_NEXT", 740.0, 70},    {10, "SE_COUNTDOWN", 1000.0, 120},
};

// The hero quest's own effects, numbered from 20; 20 is the one the game stops by number.
constexpr Effect kHeroEffects[] = {
    {20, "SE_DASH", 300.0, 400},   {21, "SE_SWORD", 1100.0, 70}, {22, "SE_HIT", 220.0, 80},
    {23, "SE_DEFEAT", 150.0, 220}, {24, "SE_HEAL", 1250.0, 200}, {25, "SE_ENCOUNTER", 740.0, 180},
};

// The other modes' own effects, numbered from 20 as well.
constexpr Effect kEvilLordEffects[] = {
    {20, "SE_SUMMON", 520.0, 200}, {21, "SE_CLAW", 260.0, 80}, {22, "SE_FORT", 130.0, 240}};
constexpr Effect kKnightEffects[] = {
    {20, "SE_TACKLE", 240.0, 90}, {21, "SE_TRAP", 700.0, 120}, {22, "SE_CHANT", 880.0, 260}};

// Row 0 of a list is its header row and has no sound; its number matches no
// effect the game asks for.
constexpr int32_t kHeaderNumber = -1;

void AddEffectList(SampleTree& tree, const char* listFile, const char* folder, const char* prefix,
                   const std::vector<Effect>& effects) {
  TableWriter list(sizeof(tagCscvSEList));
  tagCscvSEList header{};
  header.number = kHeaderNumber;
  SetText(header.name, listFile);
  list.AddRecord(header);
  for (const Effect& effect : effects) {
    const std::string file = std::string(prefix) + std::to_string(effect.number);
    tagCscvSEList row{};
    row.number = effect.number;
    SetText(row.name, effect.name);
    SetText(row.folder, folder);
    SetText(row.file, file + ".wav");
    list.AddRecord(row);
    tree.AddFile(std::string(folder) + "/" + file + ".rvw", ToneFile(effect.hertz, effect.milliseconds, 0.5));
  }
  tree.AddGlobalTable(listFile, list.Bytes());
}

struct Music {
  const char* name;
  double hertz;
  const char* title;
};

constexpr Music kMusic[] = {{"BGM_TITLE", 262.0, "Hourglass Theme"},  {"BGM_FIELD", 330.0, "Open Road"},
                            {"BGM_BATTLE", 392.0, "Crossed Blades"},   {"BGM_TOWN", 294.0, "Market Square"},
                            {"BGM_GALLERY", 349.0, "Quiet Gallery"},   {"BGM_DORI_STAFFEROLL", 440.0, "Thanks"},
                            {"BGM_DORI_TOTALRESULT", 466.0, "Long Way Home"},
                            {"BGM_SATAN_STAGESELECT", 247.0, "Dark Throne"},
                            {"BGM_SATAN_RESULT", 370.0, "Spoils of War"},
                            {"BGM_SATAN_GAMEOVER", 196.0, "Fallen Banner"},
                            // The knight's mode: his battle, result, game over, title theme and ending.
                            {"KISI_BATTLE_SP", 415.0, "Shield of Oaths"},
                            {"KISI_RESULT", 311.0, "Dawn Watch"},
                            {"KISI_GAMEOVER", 185.0, "Broken Vow"},
                            {"KISI_MAIN_THEME", 277.0, "The Sage's Knight"},
                            {"KISI_YONABE", 233.0, "Night Vigil"},
                            // The princess's mode: her stage map and her stage result.
                            {"BGM_OUJO_STAGESELECT", 349.0, "The Road Home"},
                            {"BGM_OUJO_RESULT", 523.0, "Crowned at Dusk"}};

// The music player's tracks, "BGM_PLAY_01" on, one second each a semitone apart.
constexpr int kPlayerTracks = 25;
constexpr double kFirstTrackHertz = 220.0;

// A looping music file: seconds long, looping over its second half.
std::vector<uint8_t> MusicFile(double hertz, uint32_t seconds) {
  RvwWriter wave;
  wave.AddFormat(RvwFormat::Pcm(1, kRate, 16))
      .AddData(PcmBytes(Tone(hertz, seconds * kRate, 0.3)))
      .AddLoop(seconds * kRate / 2, seconds * kRate);
  return wave.Bytes();
}

void AddMusic(SampleTree& tree, TableWriter& list, int32_t number, const std::string& name, const std::string& file,
              const std::string& title, const std::string& text, std::vector<uint8_t> bytes) {
  tagCscvBGMList row{};
  row.number = number;
  SetText(row.name, name);
  SetText(row.folder, "res/BGM");
  SetText(row.file, file + ".wav");
  SetText(row.title, title);
  SetText(row.text, text);
  list.AddRecord(row);
  tree.AddFile("res/BGM/" + file + ".rvw", std::move(bytes));
}

}  // namespace

void BuildSampleSounds(SampleTree& tree) {
  AddEffectList(tree, "CommonSE.dat", "res/SE/common", "se_common_",
                std::vector<Effect>(std::begin(kCommonEffects), std::end(kCommonEffects)));
  AddEffectList(tree, "DoriSE.dat", "res/SE/dori", "se_dori_",
                std::vector<Effect>(std::begin(kHeroEffects), std::end(kHeroEffects)));
  AddEffectList(tree, "SatanSE.dat", "res/SE/satan", "se_satan_",
                std::vector<Effect>(std::begin(kEvilLordEffects), std::end(kEvilLordEffects)));
  std::vector<Effect> princess;
  for (const SamplePrincessSound& sound : SamplePrincessSounds()) {
    princess.push_back({sound.number, sound.name, sound.hertz, sound.milliseconds});
  }
  AddEffectList(tree, "PrincessSE.dat", "res/SE/princess", "se_princess_", princess);
  AddEffectList(tree, "KnightSE.dat", "res/SE/knight", "se_knight_",
                std::vector<Effect>(std::begin(kKnightEffects), std::end(kKnightEffects)));

  // Two seconds of music each, looping over the whole second second.
  TableWriter music(sizeof(tagCscvBGMList));
  for (size_t i = 0; i < std::size(kMusic); ++i) {
    AddMusic(tree, music, static_cast<int32_t>(i), kMusic[i].name, "bgm_" + std::to_string(i + 1), kMusic[i].title,
             "Sample music", MusicFile(kMusic[i].hertz, 2));
  }
  for (int track = 1; track <= kPlayerTracks; ++track) {
    char name[32];
    std::snprintf(name, sizeof name, "BGM_PLAY_%02d", track);
    const double hertz = kFirstTrackHertz * std::pow(2.0, (track - 1) / 12.0);
    AddMusic(tree, music, static_cast<int32_t>(std::size(kMusic)) + track - 1, name,
             "bgm_play_" + std::to_string(track), "Sample Track " + std::to_string(track),
             "A tone of " + std::to_string(std::lround(hertz)) + " Hz", MusicFile(hertz, 1));
  }
  tree.AddGlobalTable("BGM_List.dat", music.Bytes());
}

}  // namespace hgtools
