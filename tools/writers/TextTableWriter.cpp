// The text-table writer.
#include "tools/writers/TextTableWriter.h"

#include <stdexcept>

namespace hgtools {

// Appends texts to one byte buffer, each closed by a NUL; the check comes first, so a refused text
// changes nothing.
TextTableWriter& TextTableWriter::Add(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("a text of the text table cannot hold a NUL byte");
  }
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
  ++count_;
  return *this;
}

}  // namespace hgtools
