// Object identifiers and addresses as the UPS driver shows them: dotted text to sub-identifiers
// and back (the first sub-identifier holding the first two arcs, as BER writes it), and an
// IpAddress value as twelve digits in four groups of three.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::upsnet {

// "1.3.6.1.4.1.318" as arcs {1, 3, 6, 1, 4, 1, 318}; nothing for text that is not two or more
// decimal arcs (each below 2^32) separated by single dots.
std::optional<std::vector<std::uint32_t>> ArcsOfText(std::u16string_view text);

// The dotted text of BER sub-identifiers whose first one holds the first two arcs (43 is
// "1.3"): what an OBJECT IDENTIFIER value reads as.
std::string TextOfSubIdentifiers(std::span<const std::uint32_t> subIdentifiers);

// The dotted text of arcs.
std::string TextOfArcs(std::span<const std::uint32_t> arcs);

// Four octets as "%03d.%03d.%03d.%03d": 10.0.0.5 is "010.000.000.005".
std::string IpText(std::span<const std::uint8_t, 4> octets);

// Dotted decimal numbers as octets, each modulo 256 ("10.0.0.5" is {10, 0, 0, 5}); nothing for
// text of anything else.
std::optional<std::vector<std::uint8_t>> OctetsOfDottedText(std::string_view text);

}  // namespace nx::upsnet
