// How a ReadPropertyMultiple acknowledgement answers the batch of tags that asked for it: the
// elements of its results in order, one for each tag asked, each naming that tag's object and
// property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "drivers/protocols/bacnet/services.h"

namespace nx::bacnet {

struct AskedProperty {
  ObjectId object;
  std::int32_t property = 0;
};

using ElementAnswer = std::function<void(std::size_t asked, const ReadAccessResultElement& element)>;

// Hands each element to `answer` with the index of the tag it answers. False, the batch failed,
// when an element names another object or property than its tag's (the elements before it keep
// their answers), or when the reply answers more tags than were asked, or fewer.
bool WalkReadResults(std::span<const AskedProperty> asked, const std::vector<ReadAccessResult>& results,
                     const ElementAnswer& answer);

}  // namespace nx::bacnet
