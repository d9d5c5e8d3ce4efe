// Fixed-width little-endian fields of binary project records, read and written one at a time
// through a CFile. A short read raises the int -1, which the table loaders catch. Flags are
// read as bytes and tested, never as bool: a stored byte may hold any value.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "platform/bytes/byte_order.h"
#include "platform/files/file.h"

namespace nx::tables::records {

template <typename T>
concept RecordField = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <RecordField T>
T Read(CFile* file) {
  std::uint8_t raw[sizeof(T)];
  if (file->Read(raw, sizeof raw) != sizeof raw) throw -1;
  return std::bit_cast<T>(bytes::LoadUnsigned<bytes::ByteOrder::Little, bytes::UnsignedFor<T>>(raw));
}

template <RecordField T>
void Write(CFile* file, T value) {
  std::uint8_t raw[sizeof(T)];
  bytes::StoreUnsigned<bytes::ByteOrder::Little>(std::bit_cast<bytes::UnsignedFor<T>>(value), raw);
  file->Write(raw, sizeof raw);
}

}  // namespace nx::tables::records
