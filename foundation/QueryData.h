// ruk::QueryData, the reference-counted message a query station builds and sends.
#pragma once

#include "foundation/BytesWriter.h"
#include "foundation/Resource.h"

namespace ruk {

// The level every query, station and message starts with; Trace, so all query traffic is logged.
int GetQueryLogLevel();
void SetQueryLogLevel(int level);

class QueryData : public Resource {
 public:
  QueryData();
  ~QueryData() override;

  BytesWriter& Writer() { return writer_; }
  const BytesWriter& Writer() const { return writer_; }

 private:
  BytesWriter writer_;
};

}  // namespace ruk
