// ruk::Heap, the counting heap with checked block headers and leak reports, its default and its log source.
#pragma once

#include <cstdint>

#include "foundation/Core.h"

namespace ruk {

constexpr uint32_t kLiveBlockMark = 0x88888888u;
constexpr uint32_t kFreedBlockMark = 0xdeadbeefu;

// The 16 bytes in front of every block. Tag and owner are small numbers that
// name a registered tag text and a heap, so the header keeps its size with
// 64-bit pointers and the caller's memory stays 16-byte aligned.
struct BlockHeader {
  uint32_t mark;
  uint32_t tag;    // see Heap::TagName
  uint32_t owner;  // Heap::Id of the heap that made the block
  uint32_t size;   // the size the caller asked for
};
static_assert(sizeof(BlockHeader) == 16);

class Heap {
 public:
  Heap();
  // Reports the blocks still live; frees none of them.
  virtual ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // Extra bytes the raw block holds in front of the header.
  virtual uint32_t HeaderOffset() const { return 0; }
  // The raw allocator; a derived heap supplies it. The base class has none.
  virtual void* RawAlloc(uint32_t bytes);
  virtual void RawFree(void* raw);

  // The caller's memory, 16-byte aligned, or null (size 0, or no memory).
  void* Alloc(uint32_t size, const char* tag);
  // Checks the header; a block of another heap or one already freed is left alone.
  void Free(void* pointer);

  // The bookkeeping halves of Alloc and Free. Track writes the header into a raw
  // block of HeaderOffset() + 16 + size bytes and returns the caller's pointer;
  // Untrack checks and retires a block and returns its raw block, or null.
  void* Track(void* raw, uint32_t size, const char* tag);
  void* Untrack(void* pointer);

  uint32_t Count() const { return count_; }
  uint32_t Bytes() const { return bytes_; }
  uint32_t Peak() const { return peak_; }
  uint32_t Id() const { return id_; }

  // The leak warning, when blocks are live.
  void ReportLeaks() const;

  // The header of a block made by any heap (for checks and tests).
  static const BlockHeader* HeaderOf(const void* pointer);
  // The text of a tag number; "" for 0 or an unknown number.
  static const char* TagName(uint32_t tag);

 private:
  uint32_t count_ = 0;
  uint32_t bytes_ = 0;
  uint32_t peak_ = 0;
  uint32_t id_;
};

// The C runtime's allocator.
class DefaultHeap : public Heap {
 public:
  void* RawAlloc(uint32_t bytes) override;
  void RawFree(void* raw) override;
};

// The source of every heap message: name "Heap", with a debugger logger of its own.
class HeapLog : public Core {
 public:
  HeapLog();
};

HeapLog& GetHeapLog();

// The process heap when one is set, else the default heap.
Heap& GetHeap();
// Installs a process heap (not owned); nullptr returns to the default heap.
void SetHeap(Heap* heap);
// The default heap lives for the whole process; its leak report runs at exit.
DefaultHeap& GetDefaultHeap();

}  // namespace ruk
