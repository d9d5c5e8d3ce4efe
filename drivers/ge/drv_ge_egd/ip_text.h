// The dotted IPv4 texts of the EGD configuration (producer IDs, alias addresses, consumed
// addresses): four parts of one to three digits, at most 255 each, blanks allowed before any
// part's first digit and after the last part only; 0.0.0.0 and 255.255.255.255 refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nx::ge::egd {

bool IsValidIpText(std::u16string_view text);
// The address of a valid text in network byte order, as the socket library's dotted
// conversion gives it; nothing for an invalid text.
std::optional<std::uint32_t> IpTextToAddress(std::u16string_view text);

}  // namespace nx::ge::egd
