// The GE Ethernet driver's models (those of the GE address model) and what the server is told of
// each: its ID, time-outs, device count and address hints.
#pragma once

#include <string_view>

class CModelInfo;

namespace nx::ge::srtp {

// The model's index, its name compared without case; -1 for another name.
int GeEthernetModelIndex(std::u16string_view name);

// False for an index outside the list.
bool FillGeEthernetModelInfo(int index, CModelInfo& info);

}  // namespace nx::ge::srtp
