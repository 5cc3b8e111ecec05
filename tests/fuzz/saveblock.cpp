// Fuzzes loading a save block: whatever the bytes, a block that fails its header check never becomes the live progress.
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/save/SaveKeeper.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/SaveBlockWriter.h"

namespace {

// A save system whose read job hands back the fuzzer's bytes.
class BytesPort final : public SaveJobPort {
 public:
  BytesPort(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  SaveJobSpec& PreparedJob() override { return job_; }
  bool SubmitPreparedJob() override {
    if (job_.kind == SaveJobSpec::kRead && job_.buffer != nullptr) {
      std::memcpy(job_.buffer, data_, size_ < static_cast<size_t>(job_.dataSize) ? size_ : static_cast<size_t>(job_.dataSize));
    }
    done_ = true;
    return true;
  }
  bool IsJobDone() const override { return done_; }
  void ClearJobDone() override { done_ = false; }
  void ConvertText(const char* text, char* destination, size_t size) override {
    std::strncpy(destination, text, size - 1);
    destination[size - 1] = '\0';
  }

 private:
  const uint8_t* data_;
  size_t size_;
  SaveJobSpec job_;
  bool done_ = false;
};

fuzzseeds::Seeds MakeSeeds() {
  std::vector<uint8_t> good = hgtools::SealedSaveBlock([](SaveData& block) { block.playFrames = 3600; });
  std::vector<uint8_t> badSum = good;
  badSum.back() ^= 0x5a;
  return {{"good", good}, {"bad-checksum", badSum}, {"short", {good.begin(), good.begin() + 100}}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesPort port(data, size);
  SaveKeeper keeper;
  keeper.SetPort(&port);
  if (!keeper.StartSaveLoad()) {
    return 0;
  }
  keeper.CompleteSaveJob();
  const SaveData& live = keeper.Data();
  if (keeper.Status() != kSaveValid) {
    // A refused block leaves the new game's empty progress untouched.
    for (size_t i = 0; i < sizeof live; ++i) {
      if (live.Bytes()[i] != 0) {
        __builtin_trap();
      }
    }
    return 0;
  }
  for (int slot = 0; slot < SaveData::kAssignmentSlots; ++slot) {
    (void)live.StoredPadButton(slot);
  }
  KeyConfigSnapshot keys;
  keeper.MakeSaveDescription(keys);
  return 0;
}
