// CF_TEXT, the plain text format of DDE: a tag's value as 8-bit text with its terminating
// null, and a poked text block as a value (one text, or a table of numbers when the text holds
// tabs or line feeds).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "server/model/tags/value.h"

namespace nx::dde {

// The request and advise data of one item: its value as text, or "???" when the value is not
// valid, in 8-bit text with the terminating null.
std::vector<std::uint8_t> WriteTextData(const CValue& value, bool valid);

// The value of a poked block. A text without tab or line feed (or with one cell only) is the
// value as text, converted by the write to the tag's type; otherwise every line-feed-ended row
// is split at tabs and the cells become a rows x columns array of doubles (text that is no
// number gives 0, cells beyond the first row's columns are dropped, missing ones are 0).
// False for an empty block.
bool ReadTextData(std::span<const std::uint8_t> block, CValue& value);

}  // namespace nx::dde
