// Reference counting of ruk::Resource.
#include "foundation/Resource.h"

#include "foundation/Heap.h"

#include "foundation/Referrer.h"

namespace ruk {

Resource::Resource() { SetName("Resource"); }

void* Resource::operator new(std::size_t size) noexcept {
  return AllocTagged(size, "ruk::Resource");
}

void Resource::operator delete(void* pointer) noexcept { GetHeap().Free(pointer); }

void Resource::Attach(Referrer* referrer) {
  LogLine(kTrace, "Attach(%p) <=%p\n", static_cast<void*>(this), static_cast<void*>(referrer));
  referrer->resource_ = this;
  count_ += 1;
}

void Resource::Detach(Referrer* referrer) {
  LogLine(kTrace, "Detach(%p) <=%p\n", static_cast<void*>(this), static_cast<void*>(referrer));
  if (referrer->resource_ != this) {
    LogLine(kWarning, "mismtatch(%p:%p)\n", static_cast<void*>(this),
            static_cast<void*>(referrer->resource_));
    return;
  }
  referrer->resource_ = nullptr;
  if (count_ < 1) {
    // The books are already wrong: whoever took the count to zero has deleted
    // this object or will; deleting again here would be a second delete.
    count_ = 0;
    LogLine(kWarning, "reference underflow\n");
    return;
  }
  count_ -= 1;
  if (count_ < 1) delete this;
}

}  // namespace ruk
