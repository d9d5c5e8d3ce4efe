// Triconex tag addresses: "bin:offset", the five-digit alias number, or a network status name,
// with an optional bit ".b" or array "[c]" / "[r][c]" suffix; their check against the bin
// table and the model, the normal form written back into the tag, and the address hints of a
// model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/plc_protocols/drv_triconex_tcp/bins.h"

namespace nx::triconex {

// The codes drv_IsAddressValid gives the framework.
enum class AddressCode : int {
  Valid = 0,
  Syntax = 1,        // 2004
  BadType = 2,       // 2005
  ReadOnly = 3,      // 2006
  OutOfRange = 5,    // 2008
  BadArraySize = 7,  // 2013
};

struct TriconexAddress {
  Model model = Model::Tricon;
  std::uint16_t bin = 0;
  std::uint16_t offset = 0;
  Element element = Element::Bit;
  std::uint32_t mask = 0;
  int bit = -1;
  int rows = -1;
  int columns = -1;
  int count = -1;
  StatusSelector status = StatusSelector::None;
  bool alias = false;
  int aliasNumber = 0;
  bool highHalf = false;

  bool IsArray() const { return count >= 0; }
};

struct AddressCheck {
  AddressCode code = AddressCode::Syntax;
  TriconexAddress address;
  std::u16string normalised;  // on Valid
  DATATYPE type = DATATYPE_DEFAULT;
  int access = -1;  // 0 read-only, 1 read/write
};

// Checks `text` (trimmed) for a device of `model` with the asked type (-1: the default; an
// array type reduced by 20) and access (-1: the bin's; 0 read-only; any other: write).
AddressCheck CheckAddress(std::u16string_view text, Model model, DATATYPE type, int access);

struct AddressHint {
  std::u16string text;
  DATATYPE type = DATATYPE_BOOLEAN;
  bool writable = false;
};
std::vector<AddressHint> HintsOf(Model model);

}  // namespace nx::triconex
