// The device ID of the GE serial drivers: the controller's SNP ID, sent as up to 8 characters.
#pragma once

#include <string_view>

namespace nx::ge {

// At most 6 characters on the models before "9030 - 341" (and on a model name not in the list),
// at most 7 on the others; an empty ID is valid.
bool IsGeSerialDeviceIdValid(std::u16string_view modelName, std::u16string_view id);

}  // namespace nx::ge
