// The text IDs a module names in a header of its own (every line
// "inline constexpr UINT kName = number;" and every enumeration entry "kName = number,"),
// for the test that each has its text.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace nx::test {

struct NamedId {
  std::string name;
  UINT id = 0;
};

// `header` is a path below the source tree ("drivers/.../strings.h"); an unreadable file
// gives no IDs (and the caller's check of a non-empty list fails).
std::vector<NamedId> NamedIds(const std::string& header);

}  // namespace nx::test
