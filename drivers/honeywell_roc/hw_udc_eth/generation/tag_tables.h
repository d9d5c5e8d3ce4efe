// The Modbus map of the UDC controllers as tag generation makes tags of it: five tables of
// rows, each row present on the models its mask names.
#pragma once

#include <cstdint>
#include <span>

#include "common/values/datatype.h"
#include "platform/win/types.h"

namespace nx::udc {

inline constexpr std::uint8_t kNoBit = 255;
// Model masks: bit n for the model of index n.
inline constexpr std::uint8_t kAllModels = 255;
inline constexpr std::uint8_t kUdc3200And3500 = 254;
inline constexpr std::uint8_t kUdc2500Only = 1;
inline constexpr DWORD kReadOnly = 0;
inline constexpr DWORD kReadWrite = 1;

struct UdcTagRow {
  std::uint32_t address;  // six digits as typed, the table's digit first
  std::uint8_t bit;       // kNoBit, or 0-15
  DATATYPE type;
  DWORD access;
  std::uint8_t models;
  const WCHAR* name;
  const WCHAR* description;
};

struct UdcTagTable {
  const WCHAR* group;
  std::span<const UdcTagRow> rows;
};

// The tables in the order they are generated.
std::span<const UdcTagTable> UdcTagTables();

}  // namespace nx::udc
