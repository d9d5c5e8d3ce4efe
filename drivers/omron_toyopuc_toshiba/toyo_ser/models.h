// The one model of the Toyopuc serial driver, "PC2 Series": numeric device IDs 0 to 31 shown in
// octal as the stations are sent, at most 32 devices, an address hint for every area and type
// (each with its "#" form), and a hint for each statistics tag.
#pragma once

#include <optional>
#include <string_view>

class CModelInfo;

namespace nx::toyopuc::serial {

inline constexpr const char16_t* kModelName = u"PC2 Series";
inline constexpr int kModelCount = 1;
inline constexpr int kMaxDevices = 32;

void FillModelInfo(CModelInfo& info);

}  // namespace nx::toyopuc::serial
