// The live save block and its jobs.
#include "runtime/save/SaveKeeper.h"

#include <cstdio>
#include <cstring>

#include "compat/Log.h"

namespace {

// The description texts are the game's own Shift-JIS: "プレイ時間 %u：%02u：%02u　%s"
// and four lines of "%s：%u％" (names are cut at their field size).
constexpr const char* kPlayTimeFormat =
    "\x83\x76\x83\x8C\x83\x43\x8E\x9E\x8A\xD4 %u\x81\x46%02u\x81\x46%02u\x81\x40%.*s";
#define HG_DETAIL_LINE "%.*s\x81\x46%u\x81\x93"
// Each line takes three arguments: name length, name pointer and percentage. The four lines need
// twelve, in the order MakeSaveDescription passes them.
constexpr const char* kDetailFormat = HG_DETAIL_LINE "\n" HG_DETAIL_LINE "\n" HG_DETAIL_LINE "\n" HG_DETAIL_LINE;
#undef HG_DETAIL_LINE

constexpr size_t kFormatBufferSize = 1024;

// A name may fill all 32 bytes with no terminator, so the length stops at the field size and is
// passed as the precision of %.*s.
int NameLength(const char (&name)[SaveData::kNameSize]) { return static_cast<int>(strnlen(name, sizeof name)); }

// Cuts text that is too long and still terminates it, provided size is above 0.
void CopyField(char* destination, size_t size, const char* text) {
  std::snprintf(destination, size, "%s", text);
}

// A job's size as the header routines take it (a negative size is none).
uint32_t SizeOf(int32_t size) { return size > 0 ? static_cast<uint32_t>(size) : 0u; }

}  // namespace

// Two blocks are held for the keeper's lifetime: play changes and writes use live_, while reads
// land in incoming_. A block that passes its check is copied across, so references handed out by
// Data() stay valid after a load.
SaveKeeper::SaveKeeper() : live_(std::make_unique<SaveData>()), incoming_(std::make_unique<SaveData>()) {
  live_->Zero();
  incoming_->Zero();
}

// Writes into the start of the prepared buffer, which for a save is the live block itself. Any
// later change to the bytes after the header makes the checksum stale, so this must follow all
// edits.
void SaveKeeper::StampSaveHeader() {
  if (port_ == nullptr) return;
  SaveJobSpec& job = port_->PreparedJob();
  SaveHeader::Stamp(job.buffer, SizeOf(job.dataSize), SizeOf(job.bufferSize));
}

void SaveKeeper::CheckSaveHeader() {
  if (port_ == nullptr) return;
  const SaveJobSpec& job = port_->PreparedJob();
  if (job.kind == SaveJobSpec::kNone) return;
  status_ = SaveHeader::Check(job.buffer, SizeOf(job.dataSize), SizeOf(job.bufferSize));
  // The check also runs after a write, where it sets just the status. Kind and buffer address
  // together identify a read into incoming_, the one case that may replace live_.
  bool wasRead = job.kind == SaveJobSpec::kRead && job.buffer == incoming_->Bytes();
  if (!wasRead) return;
  if (status_ == kSaveValid) {
    std::memcpy(live_->Bytes(), incoming_->Bytes(), SaveData::kSize);
    return;
  }
  compat::LogLine("save block refused: %s (status 0x%X); the progress in play is kept", SaveHeader::Describe(status_),
                  static_cast<unsigned>(status_));
}

void SaveKeeper::InitSaveJob() {
  if (port_ == nullptr) return;
  SaveJobSpec& job = port_->PreparedJob();
  // dataSize sets how many bytes are checksummed and bufferSize what the header must state; here
  // both are the full block.
  job.dataSize = SaveData::kSize;
  job.bufferSize = SaveData::kSize;
  job.kind = SaveJobSpec::kRead;
  // A read that brings nothing leaves a block whose header reads as empty.
  incoming_->Zero();
  job.buffer = incoming_->Bytes();
  CopyField(job.folder, sizeof job.folder, kFolder);
}

bool SaveKeeper::AdoptRead(int32_t bytesRead) {
  if (port_ == nullptr) return false;
  const SaveJobSpec& job = port_->PreparedJob();
  // The prepared job is shared, so a save prepared since InitSaveJob would have changed its kind
  // and buffer. Adopting then would check the wrong block.
  if (job.kind != SaveJobSpec::kRead || job.buffer != incoming_->Bytes()) {
    compat::LogLine("save block refused: no read was prepared; the progress in play is kept");
    return false;
  }
  // A short read is refused before the header check and leaves its own status, kSaveBadSize.
  if (bytesRead != job.bufferSize) {
    status_ = kSaveBadSize;
    compat::LogLine("save block refused: %d of %d bytes read; the progress in play is kept", bytesRead,
                    job.bufferSize);
    return false;
  }
  CheckSaveHeader();
  return status_ == kSaveValid;
}

bool SaveKeeper::StartSaveLoad() {
  InitSaveJob();
  return Submit();
}

void SaveKeeper::StoreKeyConfig(const KeyConfigSnapshot& keys) {
  SaveData& data = *live_;
  for (int id = 0; id < SaveData::kAssignmentSlots; ++id) {
    for (int key = 0; key < KeyConfigSnapshot::kLogicalKeys; ++key) {
      // The first logical key with this id wins if several share it. For example, assignmentIds[7]
      // == 3 stores keyCodes[7] in slot 3. Direction ids 12 to 15 never match, as id stops at 11.
      if (keys.assignmentIds[key] == id) {
        data.keyCodes[id] = keys.keyCodes[key];
        break;
      }
    }
    data.padButtons[id] = keys.padSlots[id];
  }
}

void SaveKeeper::MakeSaveDescription(const KeyConfigSnapshot& keys) {
  if (port_ == nullptr) return;
  SaveData& data = *live_;
  // The percentages are stored in the block as well as printed below, so they must be refreshed
  // before the texts and the seal.
  data.doriCompletion = static_cast<int16_t>(data.HeroCompletion());
  data.satanCompletion = static_cast<int16_t>(data.SatanCompletion());
  data.princessCompletion = static_cast<int16_t>(data.PrincessCompletion());
  data.knightCompletion = static_cast<int16_t>(data.KnightCompletion());

  SaveJobSpec& job = port_->PreparedJob();
  port_->ConvertText(kGameTitle, job.title, sizeof job.title);

  char text[kFormatBufferSize];
  // Counts 60 frames as a second: 223,260 frames are 3,721 seconds, shown as 1, 02 and 01.
  uint64_t seconds = data.playFrames / 60;
  std::snprintf(text, sizeof text, kPlayTimeFormat, static_cast<unsigned>(seconds / 3600),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60),
                NameLength(data.rankName), data.rankName);
  port_->ConvertText(text, job.subtitle, sizeof job.subtitle);

  std::snprintf(text, sizeof text, kDetailFormat, NameLength(data.doriName), data.doriName,
                static_cast<unsigned>(data.doriCompletion), NameLength(data.satanName), data.satanName,
                static_cast<unsigned>(data.satanCompletion), NameLength(data.princessName), data.princessName,
                static_cast<unsigned>(data.princessCompletion), NameLength(data.knightName), data.knightName,
                static_cast<unsigned>(data.knightCompletion));
  port_->ConvertText(text, job.detail, sizeof job.detail);

  // Must come before StampSaveHeader, since the key and pad tables lie in the checksummed bytes.
  StoreKeyConfig(keys);

  job.buffer = data.Bytes();
  job.dataSize = SaveData::kSize;
  job.bufferSize = SaveData::kSize;
  job.kind = SaveJobSpec::kWrite;
  StampSaveHeader();
  CopyField(job.folder, sizeof job.folder, kFolder);
}

bool SaveKeeper::CommitSave(const KeyConfigSnapshot& keys) {
  MakeSaveDescription(keys);
  return Submit();
}

bool SaveKeeper::StartSaveJobKind2() {
  if (port_ == nullptr) return false;
  // With this kind, CheckSaveHeader returns early at completion, so the last status survives.
  port_->PreparedJob().kind = SaveJobSpec::kNone;
  return Submit();
}

// Can be called repeatedly: it does nothing until the done flag is set, and clearing the flag
// keeps one job from being handled twice. For a read through StartSaveLoad, this is where the live
// block is replaced.
void SaveKeeper::CompleteSaveJob() {
  if (port_ == nullptr || !port_->IsJobDone()) return;
  port_->ClearJobDone();
  CheckSaveHeader();
  jobBusy_ = false;
}

bool SaveKeeper::Submit() {
  if (port_ == nullptr) {
    compat::LogLine("save job refused: no save system");
    return false;
  }
  if (!port_->SubmitPreparedJob()) return false;
  // Set only once the job is accepted; a refusal leaves the busy state as it was. Even a job
  // already carried out stays busy until CompleteSaveJob.
  jobBusy_ = true;
  return true;
}
