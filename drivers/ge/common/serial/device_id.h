// The device ID of the GE serial drivers: the controller's SNP ID, sent as up to 8 characters.
#pragma once

#include <string_view>

#include "platform/win/types.h"

namespace nx::ge {

// What the ID takes, under the ID field: the message ID the SNP and SNPX string tables hold.
inline constexpr UINT kGeSerialDeviceIdHint = 4790;

// At most 6 characters on the models before "9030 - 341" (and on a model name not in the list),
// at most 7 on the others; an empty ID is valid.
bool IsGeSerialDeviceIdValid(std::u16string_view modelName, std::u16string_view id);

}  // namespace nx::ge
