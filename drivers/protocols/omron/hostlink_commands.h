// The C-mode commands of Host Link (hostlink_frame.h): read words "R" and an area code, the
// first word and the word count in four decimal digits each; write "W", the area code, the
// first word and the data (four hexadecimal digits a word, one "1" or "0" a completion flag);
// the change to MONITOR mode "SC02". An answer to a read carries four hexadecimal characters a
// word, or one character a completion flag (area code "G"). Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::omron {

inline constexpr char kCompletionFlagArea = 'G';

std::string HostLinkReadFrame(unsigned unit, char areaCode, unsigned firstWord, unsigned count);
// `data`: the characters after the word number.
std::string HostLinkWriteFrame(unsigned unit, char areaCode, unsigned word, std::string_view data);
std::string HostLinkMonitorModeFrame(unsigned unit);

// The data characters an answer to a read of `count` words (or flags) of the area carries.
std::size_t HostLinkReadCharacters(char areaCode, unsigned count);

// A read's data as words, high byte first (a completion flag: the word 1 when its character is
// "1", else 0); false when the characters are not whole words or not hexadecimal.
bool HostLinkWordData(char areaCode, std::string_view data, std::vector<std::uint8_t>& bytes);

}  // namespace nx::omron
