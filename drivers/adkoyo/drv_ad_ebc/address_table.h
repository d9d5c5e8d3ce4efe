// The rows against which the EBC driver checks every tag address: which model, prefixes,
// mnemonic and item a row serves, its element range and default data type, and the protocol
// fields it gives a tag. The rows are data (address_table_rows.cpp), read once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::ebc {

enum class Category : std::uint8_t { Io = 0, Serial = 1, Status = 2, GsParameter = 4, GsStatus = 6 };

inline bool IsGsCategory(Category category) {
  return category == Category::GsParameter || category == Category::GsStatus;
}

// A read or write code of no request, and the serial item the driver answers itself.
inline constexpr std::uint8_t kNoCode = 0xFF;
inline constexpr std::uint8_t kLocalCode = 0xFE;
inline constexpr std::uint16_t kNoMask = 0xFFFF;
inline constexpr std::uint8_t kNoScaling = 255;

struct AddressRow {
  int model = 0;
  std::u16string basePrefix;
  std::u16string slotPrefix;
  std::u16string mnemonic;
  std::u16string item;
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  std::uint16_t maxArrayBytes = 0;
  int defaultType = 0;  // a DATATYPE
  Category category = Category::Io;
  std::uint8_t kind = 0;
  std::uint8_t group = 0;
  std::uint8_t readCode = kNoCode;
  std::uint8_t writeCode = kNoCode;
  bool action = false;
  std::uint16_t byteOffset = 0;
  std::uint16_t configOffset = 0;
  std::uint16_t mask = kNoMask;
  std::uint8_t shift = 0;
  std::uint8_t arrayMode = 0;  // 2: arrays of Char or Byte, or a String
  bool writable = false;
  std::uint32_t modbusAddress = 0;
  std::uint8_t scaling = kNoScaling;
};

// Reads rows in the form of address_table_rows.cpp; nothing when a line is malformed (its
// number, counted from 1, in `badLine`).
std::optional<std::vector<AddressRow>> ParseAddressTable(std::u16string_view text, std::size_t* badLine = nullptr);

// The driver's rows.
std::span<const AddressRow> AddressTable();

// The rows of a GS drive of `model`: those of the GS models up to `model`, of each parameter and
// status register only the first (a model that counts a parameter otherwise has its row first).
std::vector<const AddressRow*> GsRowsOf(int model);

}  // namespace nx::ebc
