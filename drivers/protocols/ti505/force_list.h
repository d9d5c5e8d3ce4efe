// The text a force-list tag shows: "<Start Address NNNNN>" and then each forced point the
// module reported ("X:00005,Y:00012", "WX:00100"), or "NONE" when it reported none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace nx::ti505 {

// The longest text a force-list tag holds.
inline constexpr std::size_t kMaxForceListText = 255;

enum class ForceList : std::uint8_t { Bits, InputWords, OutputWords };  // FFC/FFX/FFY, FFWX, FFWY

// The text of `points` (the point words of a force-list sub-reply; `noneForced` when the module
// reported none) for a list asked from `startAddress` whose pages hold `segmentSize` points.
// Nothing when a point word is of no known type, an extension word lacks its address word, or
// the text would be longer than kMaxForceListText.
std::optional<std::string> ForceListText(ForceList list, std::span<const std::uint16_t> points, bool noneForced,
                                         std::uint32_t startAddress, std::uint16_t segmentSize);

}  // namespace nx::ti505
