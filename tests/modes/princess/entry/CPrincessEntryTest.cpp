// Tests of the princess name entry: the keyboard starts from the stored name beside her portrait, the confirmed name is stored, the autosave dialog holds the fade-out back, and the mode then counts as played and the opening follows.
#include "modes/princess/entry/CPrincessEntry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "modes/princess/entry/CPrincessNaming.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/save/SaveData.h"
#include "runtime/ui/system/CNameEntry.h"
#include "runtime/ui/system/NameEntryPicture.h"
#include "tests/modes/princess/events/PrincessStoryFixture.h"

namespace {

using princessstorytest::kSceneEmpty;

// Drives the princess name entry by hand: a test writes the save first, StartEntry then seats the
// root and builds the scene, and scripted keys and single frames push it on. Results are read from
// the naming's step, the save, the fade and the scene requests on the layers. The fixture owns the
// scene, so the reference StartEntry returns lasts until its next call or the end of the test. The
// last test skips the scene and checks the helpers that read and write the name field.
class CPrincessEntryTest : public princessstorytest::PrincessStoryFixture {
 protected:
  CPrincessEntry& StartEntry() {
    Seat(Stages({{}}), hgtools::UnrealTimeTableWriter(), CPrincessEntry::kSceneId);
    // On a second call the new scene is constructed before the assignment destroys the previous
    // one, so the looping test calls Exit on the old scene at the end of each pass.
    entry_ = std::make_unique<CPrincessEntry>();
    entry_->Init(0, "");
    // With no fade left running, a later FadeRunning() can only report one that the naming
    // started.
    StopFade();
    return *entry_;
  }
  void Tap(int key) { hgtest::PressKeys(*entry_, {key}); }
  // The name as it stands, confirmed: the end key, then yes.
  void FinishName() {
    Tap(logical_key::kPause);
    Tap(logical_key::kRight);
    Tap(logical_key::kDecide);
    // A failed ASSERT returns from this helper alone, so the caller has to look at
    // HasFatalFailure() before it goes on.
    ASSERT_EQ(entry_->Naming()->Keyboard().GetMode(), CNameEntry::kFinished);
  }

  std::unique_ptr<CPrincessEntry> entry_;
};

TEST_F(CPrincessEntryTest, TheNamingStartsFromTheStoredNameBesideHerPortraitAndIsTheRootsNameEntry) {
  std::snprintf(Save().princessName, sizeof Save().princessName, "Lia");
  CPrincessEntry& entry = StartEntry();
  CPrincessNaming* naming = entry.Naming();
  ASSERT_NE(naming, nullptr);
  EXPECT_EQ(Root().registry.naming, naming);
  EXPECT_STREQ(naming->Keyboard().Name(), "Lia");
  ASSERT_NE(naming->Picture(), nullptr);
  EXPECT_EQ(naming->Picture()->OwnerId(), CPrincessZemra::kOwnerId);
  EXPECT_EQ(naming->Picture()->packet.textureId, CPrincessNaming::kPictureTexture);
  // The scene object outlives this call, so the two null checks below show that Exit itself gives
  // the naming up, not the destructor.
  entry.Exit();
  EXPECT_EQ(entry.Naming(), nullptr);
  EXPECT_EQ(Root().registry.naming, nullptr) << "the naming left the root as it went";
}

TEST_F(CPrincessEntryTest, AStoredNameFillingItsFieldStartsTheKeyboardWithoutOverrunningIt) {
  // Every byte is taken and no terminating null is left, so reading the field as a plain C string
  // would run past its end.
  std::memset(Save().princessName, 'a', sizeof Save().princessName);
  CPrincessEntry& entry = StartEntry();
  EXPECT_LT(std::strlen(entry.Naming()->Keyboard().Name()), sizeof Save().princessName);
}

TEST_F(CPrincessEntryTest, TheConfirmedNameIsStoredAndTheSaveDialogHoldsTheFadeOutBack) {
  // 0 is a first play and 5 a mode already played; they differ only in the last check, where 0
  // becomes 1 and 5 stays 5.
  for (uint16_t played : {0, 5}) {
    SCOPED_TRACE(played);
    Save().princessPlayed = played;
    std::snprintf(Save().princessName, sizeof Save().princessName, "Lia");
    CPrincessEntry& entry = StartEntry();
    // This makes the name longer than the stored "Lia", so the check of the save further down
    // can't pass on the old value.
    Tap(logical_key::kDecide);  // one more character from the grid
    const std::string name = entry.Naming()->Keyboard().Name();
    EXPECT_GT(name.size(), 3u);
    ClearRequests();
    FinishName();
    if (HasFatalFailure()) return;

    EXPECT_EQ(entry.Naming()->GetStep(), CPrincessNaming::kSaving);
    EXPECT_EQ(std::string(Save().princessName), name);
    EXPECT_EQ(Layer(3).requestedSceneId, CPrincessNaming::kAutoSaveSceneId);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the opening waits for the save";
    EXPECT_EQ(Save().princessPlayed, played) << "not played before the name is saved";

    ClearRequests();
    // The test plays the dialog's part by setting the layer's current scene itself: the autosave
    // scene while it is up, the empty scene once it has closed.
    Layer(3).currentSceneId = CPrincessNaming::kAutoSaveSceneId;
    for (int frame = 0; frame < 3; ++frame) hgtest::SceneFrame(entry);
    EXPECT_EQ(entry.Naming()->GetStep(), CPrincessNaming::kSaving) << "the dialog holds the fade-out back";
    EXPECT_FALSE(CPostSeq::FadeRunning());
    Layer(3).currentSceneId = kSceneEmpty;
    hgtest::SceneFrame(entry);
    EXPECT_EQ(entry.Naming()->GetStep(), CPrincessNaming::kDone);
    EXPECT_TRUE(CPostSeq::FadeRunning()) << "the fade-out starts once the dialog has gone";
    hgtest::SceneFrame(entry);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the fade-out runs to its end first";
    // Stopping the fade stands for its end; the next frame may then ask for the opening.
    StopFade();
    hgtest::SceneFrame(entry);
    ExpectLeftFor(CPrincessEntry::kOpeningSceneId);
    EXPECT_EQ(Save().princessPlayed, played == 0 ? 1 : played);
    entry.Exit();
  }
}

// The keyboard holds at most 16 bytes, but the stored field is written only
// with a name that fits it with its end; a longer one leaves the field as it was.
TEST_F(CPrincessEntryTest, TheNameFieldTakesOnlyANameThatFitsWithItsEnd) {
  struct Case {
    size_t length;
    bool stored;
  };
  // The edge lies between 31 and 32: 31 characters and the null just fill the field, while 32
  // leave no room for the null and "Lia" stays. Length 0 is stored too, as an empty name.
  for (const Case& c : {Case{0, true}, Case{16, true}, Case{31, true}, Case{32, false}, Case{40, false}}) {
    SCOPED_TRACE(c.length);
    char field[SaveData::kNameSize];
    std::snprintf(field, sizeof field, "Lia");
    const std::string name(c.length, 'b');
    nameentrypicture::StoreName(field, name.c_str());
    EXPECT_EQ(std::string(field), c.stored ? name : std::string("Lia"));
  }
  char full[SaveData::kNameSize];
  std::memset(full, 'c', sizeof full);
  EXPECT_EQ(nameentrypicture::StoredName(full), std::string(sizeof full, 'c')) << "read no further than the field";
}

}  // namespace
