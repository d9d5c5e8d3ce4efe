// The GE serial drivers' models (GeSerialModels) and what the server is told of each: a text ID,
// 128 devices, the server's attempts and time-outs, and the address hints of the reduced form.
#pragma once

#include <string_view>

class CModelInfo;

namespace nx::ge {

// The model's index, its name compared without case; -1 for another name.
int GeSerialModelIndex(std::u16string_view name);

// False for an index outside the list.
bool FillGeSerialModelInfo(int index, CModelInfo& info);

}  // namespace nx::ge
