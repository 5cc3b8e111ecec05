// The music streamer: opening, block reads, the ring on the voice, loop points applied and learned, and the one current streamer.
#include "platform/sound/CDirectShowMp3.h"

#include <algorithm>

#include "compat/Log.h"
#include "compat/audio/AdpcmCodec.h"
#include "platform/sound/CWin32Sound.h"

namespace {

// Streams one music file to a source voice and repeats it at its loop points. StreamUpdate steps a
// state machine that waits for a free ring slot, reads a block and copies it into the ring. Until
// the track's list row is complete, CallBackCall works out the loop from the frames played and
// submits the next block as one ends; CallBackCallEnd then frees the slot. The two threads share
// the ring, its counters and loop_ under the stream mutex. Open has to succeed before Play has any
// effect.
constexpr uint32_t kLearnRounding = 128;

// The stream mutex, taken for a scope.
class StreamLock {
 public:
  // Refill, SubmitBlock, ChooseRegion, SubmitPlaySlot, LearnLoop and RestartAfterLoopEnd take no
  // lock themselves; StreamUpdate and CallBackCall hold it around them.
  explicit StreamLock(compat::win32::Mutex& mutex) : mutex_(mutex) { mutex_.Wait(compat::win32::kInfinite); }
  ~StreamLock() { mutex_.Release(); }
  StreamLock(const StreamLock&) = delete;
  StreamLock& operator=(const StreamLock&) = delete;

 private:
  compat::win32::Mutex& mutex_;
};

class RvwFileSource final : public RvwSource {
 public:
  explicit RvwFileSource(const compat::File& file) : file_(file) {}
  uint64_t Size() const override { return file_.Size(); }
  bool ReadAt(uint64_t offset, void* out, uint32_t length) const override {
    return file_.ReadAt(offset, out, length) == static_cast<int64_t>(length);
  }

 private:
  const compat::File& file_;
};

CDirectShowMp3* g_currentStreamer = nullptr;

}  // namespace

CDirectShowMp3::CDirectShowMp3() : mutex_(compat::win32::Mutex::Create("SoundMutex")) {
  SetName("CDirectShowMp3");
  LogLine(ruk::kTrace, "ctor()\n");
  callback_.SetOwner(this);
}

// The order matters: the owner is detached and terminating_ set first, so a callback arriving
// during the teardown does no work, and the buffers go only after ObjectRelease has destroyed the
// voice that was given pointers into them.
CDirectShowMp3::~CDirectShowMp3() {
  LogLine(ruk::kTrace, "dtor()\n");
  callback_.Detach();
  terminating_.store(true);
  ObjectRelease();
  // No callback can run any more; the mutex is taken and given back once so
  // that nobody holds it when it closes.
  mutex_->Wait(compat::win32::kInfinite);
  mutex_->Release();
  mutex_.reset();
  FreeBuffers();
  loop_ = LoopRecord{};
}

void CDirectShowMp3::FreeBuffers() {
  for (auto& buffer : ring_) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(buffer);
  }
  std::vector<uint8_t>().swap(readBuffer_);
}

bool CDirectShowMp3::Open(std::string_view path) {
  if (voice_ != nullptr) {
    voice_->Stop();
    voice_->FlushSourceBuffers();
    voice_->DestroyVoice();
    voice_ = nullptr;
  }
  read_.Reset();
  FreeBuffers();
  file_.Close();
  // After a failure voice_ is null, so StreamUpdate, SetVolume and Stop leave the streamer silent.
  if (!OpenStream(path)) {
    return false;
  }
  StreamLock lock(*mutex_);
  readBuffer_.assign(kReadBytes, 0);
  for (auto& buffer : ring_) {
    buffer.assign(kBlockBytes, 0);
  }
  ringBytes_.fill(0);
  ringBlock_.fill(0);
  startPending_ = true;
  readPosition_ = 0;
  lastReadLength_ = kBlockBytes;
  writeIndex_ = playIndex_ = 0;
  queued_ = pending_ = 0;
  readFailureLogged_ = false;
  state_ = kIdle;
  return true;
}

bool CDirectShowMp3::OpenStream(std::string_view path) {
  CWin32Sound* sound = CWin32Sound::Current();
  if (sound == nullptr || sound->Engine() == nullptr) {
    return false;
  }
  file_ = compat::OpenForReading(path);
  if (!file_) {
    return false;
  }
  // A track without a row still has its loop learned for this playback, but nothing is stored.
  row_ = MusicListExists() ? FindSoundEntry(path) : nullptr;

  if (!ParseRvw(RvwFileSource(file_), kMusicWalk, path, &info_)) {
    file_.Close();
    return false;
  }
  const compat::audio::WaveFormat& format = info_.format;
  // Sizes the stream divides by: a format without them cannot be streamed.
  if (format.blockAlign == 0 || format.channels == 0 || format.bitsPerSample == 0 || info_.dataLength == 0) {
    compat::LogLine("sound: \"%.*s\" refused: no block align, channels, sample size or sound data",
                    static_cast<int>(path.size()), path.data());
    file_.Close();
    return false;
  }
  callback_.SetOwner(this);
  if (sound->Engine()->CreateSourceVoice(&voice_, format, cDirectInit::kMaxFrequencyRatio, &callback_) !=
      compat::audio::kOk) {
    compat::LogLine("sound: \"%.*s\" has a format no voice plays (tag %u, %u channels, %u bits)",
                    static_cast<int>(path.size()), path.data(), format.formatTag, format.channels, format.bitsPerSample);
    voice_ = nullptr;
    file_.Close();
    return false;
  }
  dataOffset_ = info_.dataOffset;
  dataLength_ = info_.dataLength;
  // Whole align units only, so no block splits a frame: align 140 gives 468 x 140 = 65520 bytes,
  // align 4 the full 65536.
  blockSize_ = BlockSize(format.blockAlign);
  // Frames from the data's bits; ADPCM's 4-bit mono frames are half a byte.
  totalFrames_ = static_cast<uint32_t>(uint64_t{dataLength_} * 8 / (uint64_t{format.channels} * format.bitsPerSample));

  StreamLock lock(*mutex_);
  loop_ = LoopRecord{};
  bufferEnds_.clear();
  // A completed row supplies the loop at once, so nothing has to be learned and blocks can be
  // queued ahead.
  if (RowComplete()) {
    loop_.startBlock = row_->loopStartBlock;
    loop_.startOffset = row_->loopStartOffset;
    loop_.startLength = row_->loopStartLength;
    loop_.endBlock = row_->loopEndBlock;
    loop_.endLength = row_->loopEndLength;
    loop_.startKnown = loop_.endKnown = true;
  }
  return true;
}

bool CDirectShowMp3::Close() {
  ObjectRelease();
  return true;
}

void CDirectShowMp3::ObjectRelease() {
  if (read_.Status() == compat::ReadStatus::Pending) {
    read_.Wait();  // the read buffer must not go while the read fills it
    StreamLock lock(*mutex_);
    state_ = kIdle;
  }
  // The mutex is not held here: destroying the voice waits for a running callback, which may
  // itself be waiting for the mutex.
  if (voice_ != nullptr) {
    voice_->Stop();
    LogLine(ruk::kTrace, "ObjectRelease() call FlushSourceBuffers()\n");
    voice_->FlushSourceBuffers();
    LogLine(ruk::kTrace, "ObjectRelease() call DestroyVoice()\n");
    voice_->DestroyVoice();
    voice_ = nullptr;
    LogLine(ruk::kTrace, "ObjectRelease() done\n");
  }
  read_.Reset();
  file_.Close();
}

bool CDirectShowMp3::Play() {
  StreamLock lock(*mutex_);
  if (state_ == kIdle) {
    state_ = kWaitForRoom;
  }
  return true;
}

bool CDirectShowMp3::Stop() {
  if (voice_ != nullptr) {
    voice_->Stop();
  }
  return true;
}

void CDirectShowMp3::SetVolume(int level) {
  if (voice_ != nullptr) {
    voice_->SetVolume(VolumeFromLevel(level));
  }
}

int CDirectShowMp3::GetVolume() { return voice_ != nullptr ? LevelFromVolume(voice_->GetVolume()) : 0; }

// A PCM align unit is one frame; an ADPCM unit holds samplesPerBlock frames, so 1400 bytes at
// align 70 and 128 samples per block are 20 x 128 = 2560. A partial ADPCM unit counts only when
// its header is complete.
uint32_t CDirectShowMp3::FramesIn(uint32_t bytes) const {
  const compat::audio::WaveFormat& format = info_.format;
  if (format.formatTag != compat::audio::kFormatAdpcm) {
    return bytes / format.blockAlign;
  }
  const uint32_t rest = bytes % format.blockAlign;
  uint32_t frames = bytes / format.blockAlign * format.samplesPerBlock;
  if (rest >= static_cast<uint32_t>(compat::audio::adpcm::kHeaderBytesPerChannel * format.channels)) {
    frames += static_cast<uint32_t>(compat::audio::adpcm::SamplesPerBlock(static_cast<int>(rest), format.channels));
  }
  return frames;
}

// Picks the block at readPosition_, moves readPosition_ to the block that follows in playing
// order, and starts the read.
void CDirectShowMp3::Refill() {
  const uint32_t d = blockSize_;
  const uint32_t length = dataLength_;
  if (readPosition_ > length) {
    readPosition_ = 0;  // a loop start beyond the data plays from the beginning
  }
  const uint32_t p = readPosition_;
  uint32_t blockStart = p;
  if (length - p >= kBlockBytes) {
    lastReadLength_ = kBlockBytes;
    readBlockBytes_ = d;
    readBlockNumber_ = static_cast<int32_t>(p / d);
    readPosition_ = p + d;
    // endBlock counts from 1, so that block ends at endBlock x d. With d 65536, endBlock 3 and
    // startBlock 2, the read at 131072 would lead on to 196608 and goes back to 65536 instead.
    if (loop_.endKnown && loop_.endBlock > 0 && readPosition_ >= uint64_t{d} * static_cast<uint32_t>(loop_.endBlock)) {
      readPosition_ = loop_.startKnown ? d * static_cast<uint32_t>(loop_.startBlock - 1) : 0;
    }
  } else if (length == p) {
    // The data ends exactly at a block boundary: on from the beginning.
    lastReadLength_ = kBlockBytes;
    readBlockBytes_ = d;
    readBlockNumber_ = 0;
    blockStart = 0;
    readPosition_ = d;
    loop_.wrapped = true;
  } else {
    lastReadLength_ = length - p;
    // The tail is cut to whole align units: 1003 bytes at align 4 become 1000.
    readBlockBytes_ = std::min(d, (length - p) / info_.format.blockAlign * info_.format.blockAlign);
    readBlockNumber_ = static_cast<int32_t>(p / d);
    readPosition_ = loop_.startKnown ? d * static_cast<uint32_t>(loop_.startBlock - 1) : 0;
    loop_.wrapped = true;
  }
  // The read starts at the 512-byte boundary below the block's place in the
  // file, so the block always lies inside the read buffer.
  const uint64_t blockInFile = dataOffset_ + blockStart;
  // A block at file offset 1000 is read from 512 with 488 bytes skipped. The skip is at most 511,
  // and 65536 + 511 fits the 73728 bytes of kReadBytes.
  const uint64_t readFrom = blockInFile / kReadAlign * kReadAlign;
  readSkip_ = static_cast<uint32_t>(blockInFile - readFrom);
  switch (read_.Start(file_, readFrom, readBuffer_.data(), kReadBytes)) {
    case compat::ReadStatus::Complete:
      state_ = kReadDone;
      break;
    case compat::ReadStatus::Pending:
      state_ = kReading;
      break;
    default:
      break;  // tried again next frame
  }
}

// Sets which part of the oldest unsubmitted block plays; zero begin and length mean the whole
// block. The start block is trimmed only after a wrap, so the first pass still plays what comes
// before the loop start.
void CDirectShowMp3::ChooseRegion() {
  playBuffer_.playBegin = 0;
  playBuffer_.playLength = 0;
  const int32_t number = ringBlock_[static_cast<size_t>(playIndex_)] + 1;
  if (loop_.startKnown && loop_.wrapped && number == loop_.startBlock) {
    playBuffer_.playBegin = static_cast<uint32_t>(loop_.startOffset);
    playBuffer_.playLength = static_cast<uint32_t>(loop_.startLength);
  } else if (loop_.endKnown && number == loop_.endBlock) {
    playBuffer_.playLength = static_cast<uint32_t>(loop_.endLength);
    loop_.wrapped = true;
  }
  // Loop points learned from a file's data must still fit the block.
  const uint32_t frames = FramesIn(ringBytes_[static_cast<size_t>(playIndex_)]);
  if (playBuffer_.playBegin >= frames) {
    playBuffer_.playBegin = playBuffer_.playLength = 0;
  } else if (playBuffer_.playLength > frames - playBuffer_.playBegin) {
    playBuffer_.playLength = frames - playBuffer_.playBegin;
  }
}

// Submits the oldest unsubmitted slot. The slot stays counted in queued_ until CallBackCallEnd,
// which keeps SubmitBlock from overwriting it while it plays.
void CDirectShowMp3::SubmitPlaySlot() {
  if (pending_ <= 0) {
    return;  // nothing read that the voice does not have yet
  }
  const size_t slot = static_cast<size_t>(playIndex_);
  playBuffer_.flags = 0;
  playBuffer_.audioBytes = ringBytes_[slot];
  playBuffer_.audioData = ring_[slot].data();
  voice_->SubmitSourceBuffer(playBuffer_);
  --pending_;
  playIndex_ = (playIndex_ + 1) % kRingSize;
}

void CDirectShowMp3::SubmitBlock() {
  const compat::audio::VoiceState voiceState = voice_->GetState();
  const size_t slot = static_cast<size_t>(writeIndex_);
  // A read that stopped inside the skipped bytes gives 0 here; the plain subtraction would wrap to
  // a huge unsigned value.
  const uint32_t available = read_.Transferred() > readSkip_ ? read_.Transferred() - readSkip_ : 0;
  const uint32_t align = info_.format.blockAlign;
  const uint32_t bytes = std::min(readBlockBytes_, available / align * align);
  if (bytes == 0) {
    if (!readFailureLogged_) {
      compat::LogLine("sound: the music file ended before its sound data; the music stops");
      readFailureLogged_ = true;
    }
    state_ = kReading;
    return;
  }
  std::copy_n(readBuffer_.begin() + readSkip_, bytes, ring_[slot].begin());
  ringBytes_[slot] = bytes;
  ringBlock_[slot] = readBlockNumber_;
  ++queued_;
  ++pending_;
  // While the loop is being learned the voice gets one block at a time, because the next one may
  // turn out to hold the loop end and need trimming. An empty voice has no buffer end to come, so
  // its block is submitted here and not from the callback.
  if (voiceState.buffersQueued == 0 || RowComplete()) {
    // A block's loop region belongs to that block alone: chosen afresh for each.
    ChooseRegion();
    SubmitPlaySlot();
  }
  writeIndex_ = (writeIndex_ + 1) % kRingSize;
  state_ = queued_ < kRingSize ? kStartRead : kWaitForRoom;
}

void CDirectShowMp3::StreamUpdate() {
  CWin32Sound* sound = CWin32Sound::Current();
  if (sound == nullptr || !file_ || voice_ == nullptr) {
    return;
  }
  if (terminating_.load()) {
    LogLine(ruk::kWarning, "object is terminating on StreamUpdate()\n");
    return;
  }
  StreamLock lock(*mutex_);
  // One state is handled per call: a block that finds room is read on the next call and reaches
  // the ring on the one after at the earliest.
  switch (state_) {
    case kWaitForRoom:
      if (queued_ < kRingSize) {
        state_ = kStartRead;
      }
      break;
    case kStartRead:
      Refill();
      break;
    case kReading:
      switch (read_.Poll()) {
        case compat::ReadStatus::Complete:
          state_ = kReadDone;
          SubmitBlock();
          break;
        case compat::ReadStatus::Failed:
          if (!readFailureLogged_) {
            compat::LogLine("sound: a music read failed; the music stops");
            readFailureLogged_ = true;
          }
          break;
        default:
          break;
      }
      break;
    case kReadDone:
      SubmitBlock();
      break;
    default:
      break;
  }
  // The start waits for two blocks so that the first has a successor; a track of 40,000 bytes,
  // less than one block, does not wait for the second.
  if (sound->Ready() && startPending_ && (queued_ >= 2 || lastReadLength_ < kBlockBytes)) {
    voice_->Start();
    startPending_ = false;
  }
}

// Turns the file's loop frames into block numbers, offsets and lengths as blocks end during the
// first pass. Each call that gets past the checks adds one entry to bufferEnds_, so n is the
// 1-based number of the block that just ended.
void CDirectShowMp3::LearnLoop() {
  const uint16_t tag = info_.format.formatTag;
  if (tag != compat::audio::kFormatPcm && tag != compat::audio::kFormatAdpcm) {
    return;
  }
  const uint64_t played = voice_->GetState().samplesPlayed;
  if (played >= totalFrames_) {
    return;
  }
  // The count is rounded up to a multiple of 128: 16300 becomes 16384.
  const auto s = static_cast<uint32_t>((played + kLearnRounding - 1) / kLearnRounding * kLearnRounding);
  const uint32_t previous = bufferEnds_.empty() ? 0 : bufferEnds_.back();
  bufferEnds_.push_back(s);
  const auto n = static_cast<int32_t>(bufferEnds_.size());
  const bool hasLoop = info_.loopLength != 0;
  const bool store = row_ != nullptr && row_->complete == 0;

  if (!loop_.startKnown) {
    if (!hasLoop) {
      loop_.startBlock = 1;
      loop_.startOffset = loop_.startLength = 0;
      loop_.startKnown = true;
    } else if (info_.loopStart < s) {
      loop_.startBlock = n;
      // With block ends 16384 and 32768, a loop start at 20000 is found at n = 2: offset 3616,
      // length 12768.
      loop_.startOffset = static_cast<int32_t>(info_.loopStart - previous);
      loop_.startLength = static_cast<int32_t>(s - info_.loopStart);
      loop_.startKnown = true;
    }
    if (loop_.startKnown && store) {
      row_->loopStartBlock = loop_.startBlock;
      row_->loopStartOffset = loop_.startOffset;
      row_->loopStartLength = loop_.startLength;
    }
  }

  // CallBackCall submits the next block straight after this, so the end must be found one block
  // early; s / n, the average block length so far, serves as the next block's length.
  if (!loop_.endKnown) {
    const uint64_t end = uint64_t{info_.loopStart} + info_.loopLength;
    if (!hasLoop) {
      loop_.endBlock = loop_.endLength = 0;
      loop_.endKnown = true;
    } else if (end <= s) {
      // The loop ends inside what has already played: loop from the data's end instead.
      compat::LogLine("sound: the music loop ends at frame %llu, inside its first block; it loops from its end",
                      static_cast<unsigned long long>(end));
      // Block 0 matches no block in ChooseRegion and is passed over in Refill, so reading runs to
      // the end of the data.
      loop_.endBlock = loop_.endLength = 0;
      loop_.endKnown = true;
    } else if (end <= uint64_t{s} + s / static_cast<uint32_t>(n)) {
      // The loop ends within the next block (an end on the boundary is that block's whole length).
      loop_.endBlock = n + 1;
      // With s = 32768 and n = 2 the next block reaches to 49152, so an end at 40000 gives
      // endBlock 3 and endLength 7232.
      loop_.endLength = static_cast<int32_t>(end - s);
      loop_.endKnown = true;
      RestartAfterLoopEnd();
    }
    if (loop_.endKnown && store) {
      row_->loopEndBlock = loop_.endBlock;
      row_->loopEndLength = loop_.endLength;
    }
  }
  // Marked only when both points are known, since RowComplete then ends the learning and lets
  // SubmitBlock queue ahead.
  if (loop_.startKnown && loop_.endKnown && row_ != nullptr) {
    row_->complete = 1;
  }
}

void CDirectShowMp3::RestartAfterLoopEnd() {
  // Only when the loop-end block is the one about to play: whatever was read
  // after it (the blocks beyond it, or the beginning when the data's end was
  // reached before the loop was known) is dropped, and reading goes on at the
  // loop start.
  if (pending_ <= 0 || ringBlock_[static_cast<size_t>(playIndex_)] + 1 != loop_.endBlock) {
    return;
  }
  // With queued_ 3 and pending_ 2, one block is dropped and queued_ becomes 2: the block that just
  // ended, which CallBackCallEnd has yet to subtract, and the loop-end block.
  queued_ -= pending_ - 1;
  pending_ = 1;
  writeIndex_ = (playIndex_ + 1) % kRingSize;
  readPosition_ = loop_.startKnown ? blockSize_ * static_cast<uint32_t>(loop_.startBlock - 1) : 0;
  loop_.wrapped = true;
  state_ = kStartRead;
}

void CDirectShowMp3::CallBackCall() {
  if (terminating_.load()) {
    LogLine(ruk::kWarning, "object is terminating on CallBackCall()\n");
    return;
  }
  StreamLock lock(*mutex_);
  playBuffer_.playBegin = playBuffer_.playLength = 0;
  if (!RowComplete()) {
    LearnLoop();
    if (queued_ != 0) {
      ChooseRegion();
      SubmitPlaySlot();
    }
  }
}

void CDirectShowMp3::CallBackCallEnd() {
  if (terminating_.load()) {
    LogLine(ruk::kWarning, "object is terminating on CallBackCallEnd()\n");
    return;
  }
  StreamLock lock(*mutex_);
  queued_ = std::max(0, queued_ - 1);
}

// Returns a copy made under the lock, as the callback may change the record on the engine's
// thread.
CDirectShowMp3::LoopRecord CDirectShowMp3::Loop() {
  StreamLock lock(*mutex_);
  return loop_;
}

int CDirectShowMp3::StreamState() {
  StreamLock lock(*mutex_);
  return state_;
}

int CDirectShowMp3::QueuedCount() {
  StreamLock lock(*mutex_);
  return queued_;
}

// ---------------------------------------------------------------------------

void CreateBGMStreamer(std::string_view path) {
  StopBGMStreamer();
  auto* streamer = new CDirectShowMp3();  // from the counting heap, which logs a failure
  if (streamer == nullptr) {
    return;
  }
  // Kept even when Open fails; without a voice its updates do nothing.
  g_currentStreamer = streamer;
  streamer->Open(path);
}

void StopBGMStreamer() {
  if (g_currentStreamer != nullptr) {
    g_currentStreamer->Stop();
    delete g_currentStreamer;
    g_currentStreamer = nullptr;
  }
}

void UpdateBGMStream() {
  if (g_currentStreamer != nullptr) {
    g_currentStreamer->StreamUpdate();
  }
}

// The level lives on the voice and is not remembered here, so it has to be set again after each
// CreateBGMStreamer.
void SetBGMVolume(int level) {
  if (g_currentStreamer != nullptr) {
    g_currentStreamer->SetVolume(level);
  }
}

CDirectShowMp3* CurrentBGMStreamer() { return g_currentStreamer; }
