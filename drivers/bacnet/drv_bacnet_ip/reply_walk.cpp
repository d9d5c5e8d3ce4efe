#include "drivers/bacnet/drv_bacnet_ip/reply_walk.h"

namespace nx::bacnet {

bool WalkReadResults(std::span<const AskedProperty> asked, const std::vector<ReadAccessResult>& results,
                     const ElementAnswer& answer) {
  std::size_t next = 0;
  for (const ReadAccessResult& result : results) {
    for (const ReadAccessResultElement& element : result.elements) {
      if (next == asked.size()) return false;
      const AskedProperty& tag = asked[next];
      if (!(result.object == tag.object) || element.property != tag.property) return false;
      answer(next++, element);
    }
  }
  return next == asked.size();
}

}  // namespace nx::bacnet
