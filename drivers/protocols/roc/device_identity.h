// What a ROC Plus unit tells of itself while it is initialised: its version text (parameter 3 of
// point 91-0, 20 characters) with the firmware version behind "Ver", and the length of its I/O
// map's reply, which byte 4 of its general configuration gives (0: 160 entries, 1: 240,
// 2: 224). Pure code: no framework, port or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nx::protocols::roc {

inline constexpr std::uint8_t kVersionPointType = 91;
inline constexpr std::uint8_t kVersionParameter = 3;
inline constexpr std::size_t kVersionTextBytes = 20;
// Where the I/O map's kind lies in the general configuration.
inline constexpr std::size_t kIoMapKindByte = 4;

// The version text of a version read's values (behind the read's echo): at most 20 characters,
// ended by the first zero.
std::string VersionTextOf(std::span<const std::uint8_t> values);
// The firmware version the text names behind "Ver" (blanks skipped, then a decimal number; 0
// when no digit follows); nothing when the text has no "Ver".
std::optional<float> FirmwareOf(std::string_view versionText);
// Takes a version read's values as the unit's version text and, where the text names one, its
// firmware version (else `firmware` stays as it was).
void TakeVersionText(std::span<const std::uint8_t> values, std::string& text, float& firmware);

// The whole length of the opcode 50 reply of a unit whose I/O map is of `kind`; nothing for a
// kind other than 0-2.
std::optional<std::size_t> IoMapFrameBytes(std::uint8_t kind);

}  // namespace nx::protocols::roc
