// Sample wording of the message pages' texts (the bodies and the labels the pages name).
#pragma once

#include <optional>
#include <string>

namespace hgtools {

// The English wording of a message-page text, or none for an index the pages do not name.
std::optional<std::string> MessagePageText(int index);

}  // namespace hgtools
