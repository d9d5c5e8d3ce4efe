// Tag addresses of the Opto22 driver: a memory-map item of an I/O unit's point ("EU[3]", a point
// range "EU[0-63]", a high-density module's point "HDD_STATE(2)[9]" or bank "HDD_BANK_STATE(2)")
// or a strategy object of the controller ("F;VALUE;Setpoint", a table element or range
// "FT;VALUE[0-9];Tab", a bit "I32;VALUE.5;Flags"), either after an optional target
// "[MMIO|IP|TCP:10.0.0.5:2001]" as browser databases write it. White space is ignored; names are
// compared in upper case.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drivers/protocols/opto22_engine/objects.h"
#include "drivers/protocols/optommp/memory_map.h"

namespace nx::opto22 {

enum class AddressKind : std::uint8_t { Mmio, Cont };

struct AddressTarget {
  std::u16string area;  // "MMIO" or "CONT"
  std::u16string protocol;
  std::u16string word;
  std::array<std::uint32_t, 4> octets{};
  std::uint32_t port = 0;
};

struct OptoAddress {
  AddressKind kind = AddressKind::Mmio;
  std::optional<AddressTarget> target;
  // A memory-map item.
  std::u16string itemName;
  int itemCode = 0;
  std::optional<std::uint32_t> module;
  std::uint32_t point = 0;  // the first point of a range
  std::optional<std::uint32_t> lastPoint;
  protocols::optommp::ItemPlace place;
  // A strategy object.
  std::u16string typeName;
  std::u16string propertyName;
  std::u16string variable;
  protocols::opto22_engine::ObjectType type = protocols::opto22_engine::ObjectType::I32;
  std::optional<std::uint32_t> element;  // a table's first element
  std::optional<std::uint32_t> lastElement;
  std::optional<int> bit;
  // Both: what the check made of it.
  bool array = false;
  std::uint32_t elements = 1;
  std::uint32_t dataSize = 0;
  bool writeOnly = false;
  bool readClear = false;
};

// The check behind drv_IsAddressValid and drv_ParseTagAddress: a code of the framework's address
// check. The data type (DATATYPE_DEFAULT: the address's own) and the access (-1: the item's) are
// rewritten as the address has them.
int CheckOptoAddress(std::u16string_view text, int& dataType, int& access, OptoAddress& address);

// A device ID: a dotted IPv4 address of numbers up to 255, white space before and after it
// allowed; neither 0.0.0.0 nor 255.255.255.255.
std::optional<std::array<std::uint32_t, 4>> DeviceOctets(std::u16string_view id);
// "a.b.c.d", the form the server keeps.
std::u16string NormalDeviceId(const std::array<std::uint32_t, 4>& octets);

// The form the server keeps: "EU[3]", "I32;VALUE.5;Count", after the target when there is one.
std::u16string NormalAddress(const OptoAddress& address);
// The normal form without its target.
std::u16string NormalBody(const OptoAddress& address);

}  // namespace nx::opto22
