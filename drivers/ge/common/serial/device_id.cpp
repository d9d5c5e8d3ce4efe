/*
 * Limits the length of a device ID by the model's position in GeSerialModels; the characters
 * themselves are not examined.
 */
#include "drivers/ge/common/serial/device_id.h"

#include "drivers/ge/common/addressing/memory_types.h"

namespace nx::ge {
namespace {

// Tied to the order of the list: a model inserted before this one shifts the limit onto the wrong
// models unless the index moves too.
constexpr int kFirstLongIdModel = 4;  // "9030 - 341"
constexpr std::size_t kShortId = 6;
constexpr std::size_t kLongId = 7;

}  // namespace

bool IsGeSerialDeviceIdValid(std::u16string_view modelName, std::u16string_view id) {
  const int model = GeModelIndex(GeSerialModels(), modelName);
  return id.size() <= (model >= kFirstLongIdModel ? kLongId : kShortId);
}

}  // namespace nx::ge
