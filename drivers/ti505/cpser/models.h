// The 505 serial driver's two models, two framings of one request set: "TI 500/505 - NITP"
// (ASCII hex) and "TI 500/505 - Transparent Byte" (binary). Every device ID is 0.
#pragma once

#include <array>
#include <string_view>

#include "drivers/protocols/ti505/placement.h"

class CModelInfo;

namespace nx::ti505 {

inline constexpr std::array<std::u16string_view, 2> kSerialModelNames{u"TI 500/505 - NITP",
                                                                      u"TI 500/505 - Transparent Byte"};
inline constexpr int kSerialModelCount = static_cast<int>(kSerialModelNames.size());
inline constexpr int kMaxSerialDevices = 31;

// The index of the model named `name` in any case; -1 when none is.
int SerialModelIndex(std::u16string_view name);

// The framing of a model index (an unknown model: NITP).
Framing FramingOf(int model);

// The model's record: its name, device ID 0, at most 31 devices a channel, and the address hints
// of every memory type.
bool FillSerialModelInfo(int index, CModelInfo& info);

}  // namespace nx::ti505
