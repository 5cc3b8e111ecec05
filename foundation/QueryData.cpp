// ruk::QueryData and the process-wide query log level.
#include "foundation/QueryData.h"

#include <atomic>

namespace ruk {
namespace {

constinit std::atomic<int> g_queryLogLevel{kTrace};

}  // namespace

int GetQueryLogLevel() { return g_queryLogLevel.load(std::memory_order_relaxed); }
void SetQueryLogLevel(int level) { g_queryLogLevel.store(level); }

QueryData::QueryData() {
  SetName("QueryData");
  SetLevel(GetQueryLogLevel());
  LogLine(kTrace, "ctor()\n");
}

QueryData::~QueryData() { LogLine(kTrace, "dtor()\n"); }

}  // namespace ruk
