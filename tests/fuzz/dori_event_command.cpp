// Fuzzes the hero quest's event commands: one timed row's command handed to the quest root's dispatcher, over a loaded map, a running quest timer, the shared designs and picture sheets of every kind.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compat/d3d9/Direct3D9.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/CUITex.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/TimedRowSeed.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "world/chars/CCharDori.h"

namespace {

// One quest root lives for the whole process, and each input is a single event row run against it.
// Setup gives the root a map, then PictureWorld builds the graphics, sheets, designs and animation
// that picture commands draw on, and Prepare connects them to the root. For each input the row's
// texts are ended, the timer is refilled and the row goes to ExecEventCommand; the checks then
// trap if a timer, counter, picture index or the hero's HP left its range. Other state that a row
// changes can carry over to later inputs.
fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("message", fuzzseeds::TimedRowBytes(0, 0, {"Hello", "%s%n", "", ""}));
  seeds.emplace_back("talk", fuzzseeds::TimedRowBytes(0, 5, {"1", "Speaker", "  line", ""}));
  seeds.emplace_back("caption", fuzzseeds::TimedRowBytes(0, 6, {"", "Chapter", "", ""}));
  seeds.emplace_back("tile", fuzzseeds::TimedRowBytes(3, 0, {"2_3_2", "9", "Dead", "Fell"}));
  // Both coordinates are negative, so they lie off the 8 by 6 map that setup reads.
  seeds.emplace_back("tile-negative", fuzzseeds::TimedRowBytes(3, 0, {"-2_-3_-1", "9", "", ""}));
  seeds.emplace_back("timer", fuzzseeds::TimedRowBytes(5, 3, {"TRUE", "FALSE", "", ""}));
  seeds.emplace_back("window", fuzzseeds::TimedRowBytes(6, 3, {"1", "10_20_21_3", "4", ""}));
  seeds.emplace_back("picture-clear", fuzzseeds::TimedRowBytes(10, 12, {"", "", "", ""}));
  seeds.emplace_back("time", fuzzseeds::TimedRowBytes(18, 0, {"-40000", "", "", ""}));
  seeds.emplace_back("jump", fuzzseeds::TimedRowBytes(20, 2, {"1", "2", "Label", ""}));
  seeds.emplace_back("battle", fuzzseeds::TimedRowBytes(20, 1, {"1", "-7", "Label", ""}));
  seeds.emplace_back("big-picture", fuzzseeds::TimedRowBytes(24, 3, {"1_2_3_4", "0.5", "255_0_0_255", ""}));
  seeds.emplace_back("encounter", fuzzseeds::TimedRowBytes(33, 8, {"2147483647", "", "", ""}));
  // The smallest int32 has no positive counterpart, so negating it or subtracting from it would
  // overflow.
  seeds.emplace_back("hero", fuzzseeds::TimedRowBytes(35, 2, {"-2147483648", "", "", ""}));
  seeds.emplace_back("background", fuzzseeds::TimedRowBytes(36, 10, {"99999999", "", "", ""}));
  seeds.emplace_back("skip", fuzzseeds::TimedRowBytes(37, 0, {"Disable", "", "", ""}));
  // The only seed that passes a fourth argument, with all its texts left empty.
  seeds.emplace_back("action-only", fuzzseeds::TimedRowBytes(2, 0, {"", "", "", ""}, 3));
  seeds.emplace_back("effect", fuzzseeds::TimedRowBytes(1, 12, {"2_3_0", "CAMERA_OFF", "1", "0.5"}));
  seeds.emplace_back("flag", fuzzseeds::TimedRowBytes(4, 3, {"199", "", "", ""}));
  seeds.emplace_back("flag-outside", fuzzseeds::TimedRowBytes(39, 3, {"-720", "", "", ""}));
  // PictureWorld writes no file of this name, unlike the sheets and the screen picture that later
  // seeds ask for.
  seeds.emplace_back("picture",
                     fuzzseeds::TimedRowBytes(7, 3, {"event_bigfont.png", "120_80", "0_0_64_64", "0_0_64_64"}));
  // The sheet.bin that PictureWorld writes has cells named "0" and "3", and the last text here
  // starts with 0_3.
  seeds.emplace_back("picture-pack", fuzzseeds::TimedRowBytes(7, 11, {"sheet.bin", "0_0", "0_0_8_8", "0_3_8_8"}));
  // One picture from a sheet of each kind, and one played as an animation.
  seeds.emplace_back("picture-band",
                     fuzzseeds::TimedRowBytes(7, 1, {"sheet24.png", "10_20", "3_6_48_64", "0_128_240_64"}));
  seeds.emplace_back("picture-mount",
                     fuzzseeds::TimedRowBytes(7, 2, {"sheet57.png", "10_20", "0_0_32_32", "192_64_32_32"}));
  seeds.emplace_back("picture-column",
                     fuzzseeds::TimedRowBytes(7, 3, {"sheet18.png", "10_20", "0_0_32_32", "96_0_32_32"}));
  // The last text starts with 64_0, the name of the second cell packed into sheet38.
  seeds.emplace_back("picture-cell",
                     fuzzseeds::TimedRowBytes(7, 4, {"sheet38.png", "10_20", "0_0_16_16", "64_0_16_16"}));
  seeds.emplace_back("picture-figure",
                     fuzzseeds::TimedRowBytes(7, 5, {"sheet34.png", "10_20", "0_0_48_64", "0_0_240_32"}));
  // The last rectangle covers the whole 1280 by 720 picture that PictureWorld writes, and the one
  // before it is half that size each way.
  seeds.emplace_back("picture-screen",
                     fuzzseeds::TimedRowBytes(7, 6, {"screen.png", "0_0", "0_0_640_360", "0_0_1280_720"}));
  // The third text is an animation name in place of a rectangle; "Wave" is the one row in the
  // animation table.
  seeds.emplace_back("picture-anime", fuzzseeds::TimedRowBytes(7, 7, {"sheet57.png", "10_20", "Wave", "2.5"}));
  seeds.emplace_back("camera", fuzzseeds::TimedRowBytes(8, 3, {"", "4_5", "0", "0"}));
  seeds.emplace_back("picture-colour", fuzzseeds::TimedRowBytes(12, 2, {"255_10_20_30", "1", "", ""}));
  seeds.emplace_back("countdown", fuzzseeds::TimedRowBytes(14, 3, {"", "99999", "", ""}));
  seeds.emplace_back("picture-move", fuzzseeds::TimedRowBytes(15, 12, {"30_30_0", "0", "", ""}));
  seeds.emplace_back("fade", fuzzseeds::TimedRowBytes(16, 1, {"255_0_0_0", "-5", "", ""}));
  seeds.emplace_back("sound", fuzzseeds::TimedRowBytes(23, 1, {"", "STAGE", "", ""}));
  seeds.emplace_back("quest-lost", fuzzseeds::TimedRowBytes(25, 1, {"", "", "", ""}));
  seeds.emplace_back("shake", fuzzseeds::TimedRowBytes(27, 3, {"", "8", "30", "0"}));
  seeds.emplace_back("branch", fuzzseeds::TimedRowBytes(28, 3, {"=", "2147483647", "Yes", "No"}));
  seeds.emplace_back("counter", fuzzseeds::TimedRowBytes(30, 8, {"", "-2147483648", "", ""}));
  seeds.emplace_back("choice-caption", fuzzseeds::TimedRowBytes(32, 0, {"%s%n", "7", "True", ""}));
  seeds.emplace_back("start-position", fuzzseeds::TimedRowBytes(34, 10, {"-3_99999", "", "", ""}));
  return seeds;
}

CDoriZemra* g_root = nullptr;

// What the pictures are cut from, made once and kept: a texture manager on a
// device that draws nothing, sheets of each kind, a full-screen picture and
// an animation every picture's slot plays.
struct PictureWorld {
  // Declared first, so the folder exists before the constructor writes into it and would be the
  // last member destroyed.
  hgtools::ScratchGameFolder folder;
  compat::d3d9::Direct3D9* direct3d = nullptr;
  compat::d3d9::Device* device = nullptr;
  CWin32Graphics graphics;
  CCscvTable anim;

  PictureWorld() {
    using namespace compat::d3d9;
    // The renderer kind has to be chosen before Direct3D and its device are created. The choice is
    // cleared again once the device exists.
    ChooseRenderer(RendererKind::None);
    direct3d = Direct3DCreate9(kSdkVersion);
    PresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 64;
    direct3d->CreateDevice(kDefaultAdapter, DeviceType::Hal, nullptr, kHardwareVertexProcessing, &parameters, &device);
    ChooseRenderer(std::nullopt);
    graphics.Init(device);
    // The draw manager keeps working with graphics, a member of this object, so the world must
    // outlive all drawing.
    Global::GetInstance()->drawMgr = new CDrawMgr(&graphics);

    // Each pair is a texture slot and the cell names of its sheet. Slot 24, for example, becomes
    // res/texture/sheet24.bin with cells "0" and "128" and is loaded into slot 24.
    const std::pair<int, std::vector<const char*>> sheets[] = {
        {24, {"0", "128"}}, {57, {"ride00", "ride05"}}, {18, {"64_0a", "64_0b"}}, {38, {"0_0", "64_0"}}, {34, {"0"}}};
    for (const auto& [slot, cells] : sheets) {
      hgtools::ContainerWriter pack;
      // Each cell is only 4 by 4 pixels, far smaller than the rectangles the seeds cut, so
      // rectangles that reach past the image are exercised.
      for (const char* cell : cells) pack.Add(cell, "png", hgtools::ImageWriter(4, 4, 0xFF808080u).Png());
      const std::string path = "res/texture/sheet" + std::to_string(slot) + ".bin";
      folder.Write(path, pack.Bytes());
      graphics.LoadSlot(path.c_str(), slot);
    }
    // This picture and sheet.bin below are only written here, not loaded into a slot; the picture
    // seeds refer to them by file name.
    folder.Write("res/texture/yushaTex/Event/screen.png", hgtools::ImageWriter(1280, 720, 0xFF000000u).Png());
    hgtools::ContainerWriter sheet;
    for (const char* cell : {"0", "3"}) sheet.Add(cell, "png", hgtools::ImageWriter(4, 4, 0xFF808080u).Png());
    folder.Write("res/texture/yushaTex/Event/sheet.bin", sheet.Bytes());

    // The eleven picture nodes, each 64 x 64 on a depth of its own.
    hgtools::UIDesignTableWriter pictures;
    pictures.AddRoot(CDoriZemra::kImageDesign);
    for (int n = 1; n <= CDoriZemra::kEventPictures; ++n) {
      char name[16];
      // The names run from UIImage01 to UIImage11. Nine characters and the ending zero fit easily
      // in the 16 bytes.
      std::snprintf(name, sizeof name, "UIImage%02d", n);
      // The third number of the position is the depth, 60 + n, so the first picture gets 61 and
      // the eleventh 71.
      pictures.AddChild(CDoriZemra::kImageDesign, name, kUIKindTex,
                        {"-", "0|0|" + std::to_string(60 + n), "0|0|64|64", "0|0|64|64", "255|255|255|255"});
    }
    hgtools::ContainerWriter designs;
    designs.Add("LIST_UI_DESIGN", "", hgtools::UIDesignListWriter().Add("UI_Dori.dat").Bytes());
    designs.Add("UI_Dori", "", pictures.Bytes());
    // The dictionary must hold both the list and the design it names before LoadUIDesignList runs,
    // since the list refers to UI_Dori.dat by name.
    GlobalCscv().Assign(designs.Bytes());
    Global::GetInstance()->LoadUIDesignList();

    hgtools::ContainerWriter animation;
    animation.Add("anim", "",
                  hgtools::AnimationTableWriter().Add("Wave", {{.u = 8, .v = 4, .w = 32, .h = 48, .hold = 2}}).Bytes());
    // The table is a member because every slot is bound to its address in Prepare, so it has to
    // live as long as the root uses those slots.
    anim.Storage().Assign(animation.Bytes());
    anim.LoadChecked("anim.dat", kAnimationRowSize, "tagAnimationTable");
  }

  // The shared designs as a quest prepares them, every picture's slot on the animation.
  void Prepare(CDoriZemra& root) {
    // The windows are prepared before the pictures are looked up, because the loop searches the
    // root for them.
    root.PrepareWindows();
    for (int n = 1; n <= CDoriZemra::kEventPictures; ++n) {
      // A picture that is missing or of another type gives null here. The slot then stays null as
      // well and that number is passed over.
      auto* picture = dynamic_cast<CUITex*>(root.FindPicture(n));
      CAnimeSlot* slot = picture != nullptr ? root.imagePool.Find(picture->Name()) : nullptr;
      if (slot != nullptr) slot->Bind(&anim, picture->Drawable(), picture->Name());
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot();
  g_root->CurrentMap()->Read(hgtools::TileMapWriter(8, 6).Bytes(), "fuzz map");
  // Allocated once and never deleted, because the global draw manager and the root's picture slots
  // keep pointers into it until the process ends.
  static PictureWorld* world = new PictureWorld();
  // Runs last, since it needs both the root and the designs that the world's constructor loaded.
  world->Prepare(*g_root);
  return 0;
}

// The input is one "tagCscvRTTLabel" row (shorter inputs are padded with
// zeros), its texts ended inside their fields as a loaded table ends them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tagCscvRTTLabel row{};
  // Input beyond the size of one row is ignored.
  std::memcpy(&row, data, std::min(size, sizeof row));
  // Each text is taken as a reference to its array, not as a pointer, so the field's size is still
  // known to the call.
  for (char(&text)[tagCscvRTTLabel::kTextSize] : row.text) TerminateField(text);

  // The time is set afresh so that an earlier row cannot leave the timer empty. The "time" seed
  // carries -40000, more than the 15000 set here, and the check below demands that the rest does
  // not fall under zero.
  g_root->QuestTimer().SetRemain(15000);
  g_root->ExecEventCommand(DoriEventCommand::Of(row));
  // Whatever the row did, the timer and the encounter counts stay whole.
  if (g_root->QuestTimer().GetRemain() < 0) __builtin_trap();
  if (g_root->encounterInterval < 0 || g_root->encounterCountdown < 0) __builtin_trap();
  // This is an index, so it must stay below the number of slots, while the picture count checked
  // further down may equal its capacity.
  if (g_root->eventPictureSlot < 0 || g_root->eventPictureSlot >= CDoriZemra::kEventPictureSlots) __builtin_trap();
  for (int32_t frames : g_root->pictureMoveFrames) {
    if (frames < 0) __builtin_trap();
  }
  if (g_root->shownPictureCount < 0 || g_root->shownPictureCount > CDoriZemra::kShownPictureCapacity) __builtin_trap();
  if (CCharDori* hero = g_root->State().ownHero) {
    const int32_t hp = *hero->GetHpPtr();
    // Should the maximum HP be negative, the upper bound becomes 0, and 0 is then the only HP
    // accepted.
    if (hp < 0 || hp > std::max(hero->GetMaxHp(), 0)) __builtin_trap();
  }
  return 0;
}
