// The messages of FINS end codes: each main code has its message (2501 to 2513), which names
// the device, and for some the tag and the data size. The texts are each driver's own (the
// Ethernet driver adds the main and sub code to each); the arguments follow the message.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class CScanTag;

namespace nx::omron {

inline constexpr UINT kOtherEndCode = 2501;

// The message of a main end code.
UINT EndCodeMessage(std::uint8_t main);

// How the codes appear in the driver's texts.
enum class EndCodeText : std::uint8_t {
  WithCodes,     // every text ends with the main and sub code; 2501 has them before the tag
  WithoutCodes,  // only 2501 names the codes, before the tag
};

// Logs the message of the end code for the record's tag (device full name, tag address,
// data size in bytes).
void LogEndCode(const CScanTag& record, std::uint8_t main, std::uint8_t sub, EndCodeText text);
// The same, once per tag: until a passing response clears the tag's mark.
void LogEndCodeOnce(CScanTag& record, std::uint8_t main, std::uint8_t sub, EndCodeText text);

}  // namespace nx::omron
