/*
 * Converts between a tag's value and the table's 16-bit words. ReadTag and WriteTag choose between
 * array and single value, and do all their table access for one tag inside one Inspect or Change
 * call, so a two-word value or an array is never a mix of two writes. Both trust the address to
 * have passed CheckPlc2Address, since the indexes are not checked again here.
 */
#include "drivers/ab_pccc/pcccserve/tag_access.h"

#include <algorithm>
#include <cstring>

#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::pcccserve {
namespace {

bool Is32Bit(int scalar) {
  return scalar == DATATYPE_LONG || scalar == DATATYPE_DWORD || scalar == DATATYPE_FLOAT || scalar == DATATYPE_LBCD;
}

// The word at the lower address is the high half: 0x1234 followed by 0x5678 gives 0x12345678.
DWORD HighFirst(const TableWords& w, std::size_t at) { return (static_cast<DWORD>(w[at]) << 16) | w[at + 1]; }

void PutHighFirst(TableWords& w, std::size_t at, DWORD value) {
  w[at] = static_cast<std::uint16_t>(value >> 16);
  w[at + 1] = static_cast<std::uint16_t>(value & 0xFFFF);
}

float FloatOf(DWORD bits) {
  const DWORD exponent = (bits >> 23) & 0xFF;
  // Exponent 0 covers zero and denormals, 0xFF infinities and NaN; all of them are read as 0.
  if (exponent == 0 || exponent == 0xFF) return 0.0f;
  float value = 0;
  std::memcpy(&value, &bits, 4);
  return value;
}

DWORD BitsOf(float value) {
  DWORD bits = 0;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// One value of `scalar` from the words at `at`, as the element bytes of an array hold it.
DWORD ElementOf(const TableWords& w, std::size_t at, int scalar) {
  // BCD words become plain numbers, so 0x1234 gives 1234. Signed types pass through as bit
  // patterns, because the array copy keeps just the element's own bytes.
  switch (scalar) {
    case DATATYPE_BCD:
      return FwBcdToWord(w[at]);
    case DATATYPE_LBCD:
      return FwBcdToDword(HighFirst(w, at));
    case DATATYPE_FLOAT:
      return BitsOf(FloatOf(HighFirst(w, at)));
    default:
      return Is32Bit(scalar) ? HighFirst(w, at) : w[at];
  }
}

void PutElement(TableWords& w, std::size_t at, int scalar, DWORD value) {
  switch (scalar) {
    case DATATYPE_BCD:
      w[at] = FwWordToBcd(static_cast<WORD>(value), nullptr);
      break;
    case DATATYPE_LBCD:
      PutHighFirst(w, at, FwDwordToBcd(value, nullptr));
      break;
    default:
      if (Is32Bit(scalar)) {
        PutHighFirst(w, at, value);
      } else {
        w[at] = static_cast<std::uint16_t>(value);
      }
      break;
  }
}

}  // namespace

void ReadTag(DataTable& table, CScanTag& record, const Plc2Address& a) {
  const int scalar = kit::ScalarType(record.dataType);
  // Element size in bytes; size / 2 is the step in table words, so element 2 of a DWORD array at
  // word 64 is read from word 68.
  const std::size_t size = Is32Bit(scalar) ? 4 : 2;
  if (a.rows > 0) {
    auto* area = static_cast<std::uint8_t*>(FwGetTagData(&record));
    if (area == nullptr) return;
    const std::size_t count = static_cast<std::size_t>(a.rows) * static_cast<std::size_t>(a.columns);
    table.Inspect([&](const TableWords& w) {
      for (std::size_t i = 0; i < count; ++i) {
        const DWORD value = ElementOf(w, a.word + i * (size / 2), scalar);
        // Copying the first bytes of the DWORD takes its low part, which relies on little-endian
        // order.
        std::memcpy(area + i * size, &value, size);
      }
    });
    return;
  }
  pccc::PcccValue value;
  table.Inspect([&](const TableWords& w) {
    if (scalar == DATATYPE_BOOLEAN) {
      value.integer = (w[a.word] & a.bitMask) != 0 ? 1 : 0;
    } else if (scalar == DATATYPE_FLOAT) {
      value.real = FloatOf(HighFirst(w, a.word));
    } else if (scalar == DATATYPE_SHORT) {
      // The cast gives the sign back: 0xFFFF is -1 as a SHORT, while a WORD stays 65535.
      value.integer = static_cast<std::int16_t>(w[a.word]);
    } else if (scalar == DATATYPE_LONG) {
      value.integer = static_cast<std::int32_t>(HighFirst(w, a.word));
    } else {
      value.integer = ElementOf(w, a.word, scalar);
    }
  });
  // Set after Inspect has returned, so the table's lock is no longer held.
  pccc::SetTagValue(record, value);
}

bool WriteTag(DataTable& table, const CScanTag& record, const Plc2Address& a) {
  const int scalar = kit::ScalarType(record.dataType);
  const std::size_t size = Is32Bit(scalar) ? 4 : 2;
  const pccc::PcccValue value = pccc::WrittenValue(record);
  if (a.rows > 0) {
    const std::size_t count = static_cast<std::size_t>(a.rows) * static_cast<std::size_t>(a.columns);
    // Elements that do not match the array's exact size are refused before anything is written,
    // and ServeRequest then completes the write as failed.
    if (value.elements.size() != count * size) return false;
    table.Change([&](TableWords& w) {
      for (std::size_t i = 0; i < count; ++i) {
        DWORD element = 0;
        std::memcpy(&element, value.elements.data() + i * size, size);
        PutElement(w, a.word + i * (size / 2), scalar, element);
      }
    });
    return true;
  }
  table.Change([&](TableWords& w) {
    if (scalar == DATATYPE_BOOLEAN) {
      // The word is read and stored under one write lock, so a controller's change to its other
      // bits cannot be lost in between.
      w[a.word] = static_cast<std::uint16_t>(value.integer != 0 ? (w[a.word] | a.bitMask) : (w[a.word] & ~a.bitMask));
    } else if (scalar == DATATYPE_FLOAT) {
      PutHighFirst(w, a.word, BitsOf(value.real));
    } else {
      PutElement(w, a.word, scalar, static_cast<DWORD>(value.integer));
    }
  });
  return true;
}

}  // namespace nx::pcccserve
