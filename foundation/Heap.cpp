// The counting heap: headers, counters, checked frees, leak report, tag and heap numbering.
#include "foundation/Heap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/Logger.h"

namespace ruk {
namespace {

constexpr uint32_t kHeaderBytes = sizeof(BlockHeader);

// Tag texts are static, so a tag is registered once and named by its index + 1
// for the life of the process. Readers scan without a lock; writers append
// under one.
constexpr uint32_t kMaxTags = 256;
std::atomic<const char*> g_tags[kMaxTags];
std::atomic<uint32_t> g_tagCount{0};
std::mutex g_tagLock;

uint32_t TagNumber(const char* tag) {
  if (!tag) return 0;
  uint32_t known = g_tagCount.load(std::memory_order_acquire);
  for (uint32_t i = 0; i < known; ++i) {
    if (g_tags[i].load(std::memory_order_relaxed) == tag) return i + 1;
  }
  std::lock_guard lock(g_tagLock);
  known = g_tagCount.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < known; ++i) {
    if (g_tags[i].load(std::memory_order_relaxed) == tag) return i + 1;
  }
  if (known == kMaxTags) {
    // Full: share the number of an equal text (the same name from another
    // translation unit); an unseen text goes untagged.
    for (uint32_t i = 0; i < known; ++i) {
      if (std::strcmp(g_tags[i].load(std::memory_order_relaxed), tag) == 0) return i + 1;
    }
    return 0;
  }
  g_tags[known].store(tag, std::memory_order_relaxed);
  g_tagCount.store(known + 1, std::memory_order_release);
  return known + 1;
}

std::atomic<uint32_t> g_nextHeapId{1};
std::atomic<Heap*> g_processHeap{nullptr};

BlockHeader* HeaderAt(void* pointer) {
  return reinterpret_cast<BlockHeader*>(static_cast<char*>(pointer) - kHeaderBytes);
}

void ReportDefaultHeapAtExit() { GetDefaultHeap().ReportLeaks(); }

}  // namespace

Heap::Heap() : id_(g_nextHeapId.fetch_add(1)) {}

Heap::~Heap() { ReportLeaks(); }

void* Heap::RawAlloc(uint32_t) { return nullptr; }
void Heap::RawFree(void*) {}

void* Heap::Alloc(uint32_t size, const char* tag) {
  if (size == 0) return nullptr;
  const uint64_t real = uint64_t{HeaderOffset()} + size + kHeaderBytes;
  void* raw = real <= UINT32_MAX ? RawAlloc(static_cast<uint32_t>(real)) : nullptr;
  if (!raw) {
    GetHeapLog().Log(kWarning, "Heap[%p] cannot allocate %u bytes\n", static_cast<void*>(this),
                     static_cast<unsigned>(real <= UINT32_MAX ? real : UINT32_MAX));
    return nullptr;
  }
  return Track(raw, size, tag);
}

void Heap::Free(void* pointer) {
  if (!pointer) return;
  if (void* raw = Untrack(pointer)) RawFree(raw);
}

void* Heap::Track(void* raw, uint32_t size, const char* tag) {
  char* at = static_cast<char*>(raw) + HeaderOffset();
  BlockHeader header{kLiveBlockMark, TagNumber(tag), id_, size};
  std::memcpy(at, &header, sizeof header);
  const uint32_t real = HeaderOffset() + size + kHeaderBytes;
  bytes_ += real;
  if (peak_ < bytes_) peak_ = bytes_;
  count_ += 1;
  void* pointer = at + kHeaderBytes;
  HeapLog& log = GetHeapLog();
  if (log.Passes(kTrace)) {
    log.Log(kTrace, "Heap[%p] alloc: virt=%p~%x real=%p~%x %s\n", static_cast<void*>(this),
            pointer, size, raw, real, tag ? tag : "");
  }
  return pointer;
}

void* Heap::Untrack(void* pointer) {
  if (!pointer) return nullptr;
  BlockHeader* header = HeaderAt(pointer);
  HeapLog& log = GetHeapLog();
  // A retired header (freed mark, size 0) means a second free of the same block.
  const bool retired = header->mark == kFreedBlockMark && header->size == 0;
  if (!retired && header->owner != id_) {
    log.Log(kWarning, "Heap[%p] %p allocator mismatch on free\n", static_cast<void*>(this),
            pointer);
    return nullptr;
  }
  if (header->size == 0) {
    log.Log(kWarning, "Heap[%p] %p already freed\n", static_cast<void*>(this), pointer);
    return nullptr;
  }
  const uint32_t size = header->size;
  const uint32_t real = size + HeaderOffset() + kHeaderBytes;
  void* raw = static_cast<char*>(pointer) - HeaderOffset() - kHeaderBytes;
  const char* tag = TagName(header->tag);
  bytes_ -= real;
  count_ -= 1;
  *header = BlockHeader{kFreedBlockMark, 0, 0, 0};
  if (log.Passes(kTrace)) {
    log.Log(kTrace, "Heap[%p] free: virt=%p~%x real=%p~%x %s\n", static_cast<void*>(this),
            pointer, size, raw, real, tag);
  }
  return raw;
}

void Heap::ReportLeaks() const {
  if (count_ == 0) return;
  GetHeapLog().Log(kWarning, "Heap[%p] leak %u bytes in %u instances\n",
                   static_cast<const void*>(this), bytes_, count_);
}

const BlockHeader* Heap::HeaderOf(const void* pointer) {
  return pointer ? HeaderAt(const_cast<void*>(pointer)) : nullptr;
}

const char* Heap::TagName(uint32_t tag) {
  if (tag == 0 || tag > g_tagCount.load(std::memory_order_acquire)) return "";
  return g_tags[tag - 1].load(std::memory_order_relaxed);
}

void* DefaultHeap::RawAlloc(uint32_t bytes) { return std::malloc(bytes); }
void DefaultHeap::RawFree(void* raw) { std::free(raw); }

HeapLog::HeapLog() {
  SetName("Heap");
  alignas(LoggerVS) static unsigned char storage[sizeof(LoggerVS)];
  static LoggerVS* debugger = new (storage) LoggerVS;
  SetLogger(debugger);
}

// The log source and the default heap are never destroyed: blocks freed by
// statics that outlive the leak report still find their heap, and the report
// still finds its logger.
HeapLog& GetHeapLog() {
  alignas(HeapLog) static unsigned char storage[sizeof(HeapLog)];
  static HeapLog* log = new (storage) HeapLog;
  return *log;
}

DefaultHeap& GetDefaultHeap() {
  alignas(DefaultHeap) static unsigned char storage[sizeof(DefaultHeap)];
  static DefaultHeap* heap = [] {
    GetHeapLog();
    auto* made = new (storage) DefaultHeap;
    std::atexit(ReportDefaultHeapAtExit);
    return made;
  }();
  return *heap;
}

Heap& GetHeap() {
  Heap* process = g_processHeap.load(std::memory_order_relaxed);
  return process ? *process : GetDefaultHeap();
}

void SetHeap(Heap* heap) { g_processHeap.store(heap); }

}  // namespace ruk
