// Where a tag's data lies in the controller once the project is uploaded: the symbol the
// tag's address names (in the controller's table, or in its program's table by the text after
// the "."), the address of the symbol's data (behind the array header the controller keeps in
// front of an array), the byte offset of the tag's item inside that data, and the element and
// member segments a physical write carries. A resolution that cannot be served (no symbol of
// the name, no type or address, a subscript out of range, a structure without a member, a
// member the type lacks, an item past the symbol's data) gives nothing: the tag is read by name.
// The symbol is named by a reference that finds nothing once the project is uploaded again.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "drivers/ab_pccc/cipnet/upload/upload_records.h"

namespace nx::cipnet {

// A symbol of one upload: the table (0 the controller's, n program table n - 1) and position,
// and the count of uploads it belongs to.
struct SymbolRef {
  std::uint32_t uploadVersion = 0;
  std::uint16_t table = 0;
  std::uint32_t index = 0;
  bool operator==(const SymbolRef&) const = default;
};

// The symbol a reference names while `uploadVersion` is still the reference's; null otherwise.
const LogixSymbol* FindSymbol(const UploadState& upload, std::uint32_t uploadVersion, const SymbolRef& ref);

// The address of a symbol's data: attribute 3, plus 20, 24 or 28 for one, two or three dimensions.
std::uint32_t SymbolDataAddress(const LogixSymbol& symbol);
// Bytes of the symbol's data (BOOL arrays by their 32-bit words); nothing without a sized type.
std::optional<std::uint32_t> SymbolDataSize(const LogixSymbol& symbol);
// Where element [i][j][k] begins in the symbol's data (the last subscript fastest).
std::optional<std::uint32_t> SymbolElementOffset(const LogixSymbol& symbol, const Subscripts& at);
// BOOL, SINT, INT, DINT, LINT, REAL, DREAL or a BOOL array.
bool IsAtomicSymbol(const LogixSymbol& symbol);

// What the tag reads besides its address.
struct TagShape {
  std::u16string_view programName;  // empty for a controller-scope tag
  bool wordAligned = false;         // a block request, an array tag or a String tag
  std::uint32_t elements = 1;       // rows x columns
};

struct PhysicalAddress {
  SymbolRef symbol;
  std::uint32_t dataAddress = 0;
  std::uint32_t dataOffset = 0;
  std::uint32_t offsetRemainder = 0;
  // A u16 with the length in bytes (these two counted), then the element and member segments;
  // empty for a scalar symbol read whole.
  std::vector<std::uint8_t> memberPath;
  std::uint8_t cipType = 0;
  std::optional<std::uint32_t> bitMask;  // a BOOL inside a host word
};

std::optional<PhysicalAddress> ResolveTagSymbol(const UploadState& upload, std::uint32_t uploadVersion,
                                                std::u16string_view address, const TagShape& shape);

}  // namespace nx::cipnet
