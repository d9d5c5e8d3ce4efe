// The kinds of traced OPC calls: each traced method's kind number, interface label and
// method name, in the order the filter dialog lists them. A kind's registry key under the
// filter section is "interface\method".
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/types.h"

namespace nx::opcdiagui {

struct EventKind {
  WORD kind;
  const char16_t* interfaceLabel;
  const char16_t* method;
};

std::span<const EventKind> EventKinds();

// "interface\method".
std::u16string KindKey(const EventKind& kind);
// Every kind with its key, as the capture's filter is read.
std::vector<std::pair<WORD, std::u16string>> KindKeys();

}  // namespace nx::opcdiagui
