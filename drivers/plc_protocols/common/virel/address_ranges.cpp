#include "drivers/plc_protocols/common/virel/address_ranges.h"

#include <algorithm>
#include <array>

namespace nx::virel {
namespace {

constexpr AddressRange Row(int row, char16_t letter, char16_t kind, std::uint16_t first, std::uint16_t last,
                           std::uint32_t modbus, DATATYPE type, bool writable = true) {
  return {letter, kind, first, last, modbus, type, writable, row};
}

constexpr DATATYPE kBit = DATATYPE_BOOLEAN;
constexpr DATATYPE kWord = DATATYPE_WORD;
constexpr DATATYPE kDword = DATATYPE_DWORD;

// "R1 Series" and "R3 Series"; "R4 Series" differs in its X, Y and upper D ranges.
template <std::uint16_t LastIo, std::uint16_t LastD>
constexpr std::array<AddressRange, 12> kCommonRows{{
    Row(0, u'X', kDiscreteInput, 0, LastIo, 0x0400, kBit, false),
    Row(1, u'Y', kCoil, 0, LastIo, 0x0500, kBit),
    Row(2, u'M', kCoil, 0, 1535, 0x0800, kBit),
    Row(3, u'M', kCoil, 1536, 4095, 0xB000, kBit),
    Row(4, u'T', kCoil, 0, 255, 0x0600, kBit),
    Row(5, u'T', kRegister, 0, 255, 0x0600, kWord),
    Row(6, u'C', kCoil, 0, 255, 0x0E00, kBit),
    Row(7, u'C', kRegister, 0, 199, 0x0E00, kWord),
    Row(8, u'C', kRegister, 200, 255, 0x0EC8, kDword),
    Row(9, u'S', kCoil, 0, 1023, 0, kBit),
    Row(10, u'D', kRegister, 0, 4095, 0x1000, kWord),
    Row(11, u'D', kRegister, 4096, LastD, 0x9000, kWord),
}};

constexpr auto kR1Rows = kCommonRows<0177, 4999>;
constexpr auto kR4Rows = kCommonRows<0377, 9999>;

constexpr std::array<AddressRange, 17> kR2Rows{{
    Row(0, u'X', kDiscreteInput, 0, 0177, 0x0400, kBit, false),
    Row(1, u'Y', kCoil, 0, 0177, 0x0500, kBit),
    Row(2, u'M', kCoil, 0, 255, 0x0800, kBit),
    Row(3, u'M', kCoil, 256, 511, 0x0900, kBit),
    Row(4, u'M', kCoil, 512, 767, 0x0A00, kBit),
    Row(5, u'M', kCoil, 768, 1023, 0x0B00, kBit),
    Row(6, u'M', kCoil, 1024, 1279, 0x0C00, kBit),
    Row(7, u'M', kCoil, 2000, 4095, 0xB1D0, kBit),
    Row(8, u'T', kCoil, 0, 127, 0x0600, kBit),
    Row(9, u'T', kRegister, 0, 127, 0x0600, kWord),
    Row(10, u'C', kCoil, 0, 127, 0x0E00, kBit),
    Row(11, u'C', kCoil, 232, 255, 0x0EE8, kBit),
    Row(12, u'C', kRegister, 0, 127, 0x0E00, kWord),
    Row(13, u'C', kRegister, 232, 255, 0x0EE8, kDword),
    Row(14, u'S', kCoil, 0, 127, 0, kBit),
    Row(15, u'D', kRegister, 0, 599, 0x1000, kWord),
    Row(16, u'D', kRegister, 1000, 1311, 0x13E8, kWord),
}};

bool SameRun(const AddressRange& a, const AddressRange& b) {
  return a.letter == b.letter && a.kind == b.kind && a.defaultType == b.defaultType;
}

}  // namespace

std::span<const AddressRange> RangesOf(Model model) {
  switch (model) {
    case Model::R2:
      return kR2Rows;
    case Model::R4:
      return kR4Rows;
    case Model::R1:
    case Model::R3:
      break;
  }
  return kR1Rows;
}

const AddressRange* FindRow(Model model, char16_t letter, char16_t kind, std::uint32_t element) {
  for (const AddressRange& row : RangesOf(model)) {
    if (row.letter == letter && row.kind == kind && element >= row.first && element <= row.last) return &row;
  }
  return nullptr;
}

bool HasRows(Model model, char16_t letter, char16_t kind) {
  const auto rows = RangesOf(model);
  return std::any_of(rows.begin(), rows.end(),
                     [&](const AddressRange& row) { return row.letter == letter && row.kind == kind; });
}

MergedRange MergedRangeOf(Model model, const AddressRange& row) {
  const auto rows = RangesOf(model);
  const auto at = static_cast<std::size_t>(row.row);
  MergedRange merged{row.first, row.last};
  // Back over the rows this one continues, then on over the rows that continue it.
  for (std::size_t i = at; i > 0 && SameRun(rows[i - 1], row) && rows[i - 1].last + 1 == rows[i].first; --i) {
    merged.first = rows[i - 1].first;
  }
  for (std::size_t i = at + 1; i < rows.size() && SameRun(rows[i], row) && rows[i - 1].last + 1 == rows[i].first; ++i) {
    merged.last = rows[i].last;
  }
  return merged;
}

}  // namespace nx::virel
