// What a published variable's tag needs beside its requests: the name it is looked up under
// ("!Tank {3}.Level" as "Tank[3].Level", an array without its " [...]"), which controller type
// codes its data type takes, how a lookup record lands in it, and its value from the data of a
// read and as the data of a write.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/ge/srtp_symbols.h"

class CScanTag;

namespace nx::ge::srtp {

// The ANSI name of the variable the tag's address names.
std::string GeSymbolName(std::u16string_view address, bool array);

bool SymbolTypeAccepts(std::uint8_t type, int dataType);

enum class LookupOutcome : std::uint8_t {
  Found,
  Absent,        // no such variable: 2500
  ArraySize,     // 2504
  Incompatible,  // 2505
};
// Applies the record to the tag: its address, or none, and what the record says of the
// variable; `blockSize` caps a string's length.
LookupOutcome ApplyLookupRecord(CScanTag& record, const protocols::ge::SrtpSymbolRecord& found, std::uint32_t version,
                                std::uint32_t blockSize);

// The tag's bytes of a read (`data` from its place on); false when the reply holds too few or
// the value cannot be had (a string longer than 255 characters still sets the text).
bool DecodeSymbolicValue(CScanTag& record, std::span<const std::uint8_t> data);
// The bytes a write of the tag sends; none when its value gives none.
std::optional<std::vector<std::uint8_t>> SymbolicWriteBytes(const CScanTag& record);
// The bytes the tag's value takes in a read reply, from its place.
std::size_t SymbolicReadBytes(const CScanTag& record);

}  // namespace nx::ge::srtp
