// Fields of the item state files that both simulation drivers write (little-endian): device
// slots and models, register areas with their length, and the string list. The readers take
// a bounded reader and refuse anything that would reach outside the areas, the string
// registers or the device slots.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "drivers/dbsim/sim_common/string_registers.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/mfc/cstring.h"

namespace nx::dbsim {

// Strings longer than this are cut when saved: a longer count could not be read back.
inline constexpr int kMaxStateStringLength = 65535;

// A 32-bit length, then the bytes.
void WriteArea(nx::bytes::ByteWriter& out, std::span<const BYTE> area);
// False when the length is beyond `maxLength` or the bytes are not all there.
bool ReadArea(nx::bytes::ByteReader& in, std::size_t maxLength, std::vector<BYTE>& area);

// A 32-bit count, then per string a 32-bit character count and UTF-16LE characters.
void WriteStringList(nx::bytes::ByteWriter& out, const StringRegisters& strings);
// False for more strings than registers, a string beyond 65535 characters, or a short read.
bool ReadStringList(nx::bytes::ByteReader& in, std::vector<CString>& strings);

// A 32-bit slot (device ID - 1); files that number devices by ID (`byId`) store the ID,
// which is taken back to a slot. False for a slot outside the device slots.
bool ReadSlot(nx::bytes::ByteReader& in, bool byId, int& slot);
// A 32-bit model index below `modelCount`.
bool ReadModel(nx::bytes::ByteReader& in, int modelCount, int& model);

// Copies what was read over the device's own (the rest keeps its contents).
void CopyArea(const std::vector<BYTE>& from, std::span<BYTE> to);
void CopyStrings(const std::vector<CString>& from, StringRegisters& to);

}  // namespace nx::dbsim
