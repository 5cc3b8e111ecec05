// ruk::PollFuncBase: construction traces and the heap tag of poll functions.
#include "foundation/PollFunc.h"

#include "foundation/Heap.h"

namespace ruk {

PollFuncBase::PollFuncBase() {
  SetName("PollFuncBase");
  LogLine(kTrace, "ctor(%p)\n", static_cast<void*>(this));
}

PollFuncBase::~PollFuncBase() { LogLine(kTrace, "dtor(%p)\n", static_cast<void*>(this)); }

void* PollFuncBase::operator new(std::size_t size) noexcept {
  return AllocTagged(size, "ruk::PollFunc");
}

void PollFuncBase::operator delete(void* pointer) noexcept { GetHeap().Free(pointer); }

int PollFuncBase::Call(int32_t*) { return kPollFailed; }

}  // namespace ruk
