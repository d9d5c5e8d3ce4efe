/*
 * Copies one kept string, terminator included, into fresh task memory; a failed allocation leaves
 * the slot null.
 */
#include "platform/com/enumerators.h"

#include <cstring>

namespace nx::com {

void StringElements::HandOut(const Stored& kept, Element& slot) {
  const std::size_t bytes = (kept.size() + 1) * sizeof(OLECHAR);
  slot = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (slot != nullptr) std::memcpy(slot, kept.c_str(), bytes);
}

}  // namespace nx::com
