/*
 * Converts between a CString and its stored bytes unit by unit, so the file layout does not depend
 * on the byte order of the machine.
 */
#include "common/tables/file_string.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/file.h"

using nx::bytes::ByteOrder;

void ReadArchiveString(CFile* file, CString& text) {
  const auto count = nx::tables::records::Read<std::int32_t>(file);
  // Checked before the buffer is sized, so a damaged count cannot become a huge allocation.
  if (count < 0 || count > kMaxFileStringLength) throw -1;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(count) * 2);
  if (file->Read(raw.data(), static_cast<UINT>(raw.size())) != raw.size()) throw -1;
  std::u16string units(static_cast<std::size_t>(count), u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(nx::bytes::LoadUnsigned<nx::bytes::ByteOrder::Little, std::uint16_t>(&raw[2 * i]));
  // Assigned last, so every failure above leaves the caller's text unchanged.
  text = CString(units.data(), count);
}

void WriteArchiveString(CFile* file, const CString& text) {
  const int count = text.GetLength();
  if (count > kMaxFileStringLength) throw -1;
  // Count and units go out in one write: "ab" takes 8 bytes, 02 00 00 00 61 00 62 00.
  std::vector<std::uint8_t> raw(4 + static_cast<std::size_t>(count) * 2);
  nx::bytes::StoreUnsigned<nx::bytes::ByteOrder::Little>(static_cast<std::uint32_t>(count), raw.data());
  const WCHAR* units = text;
  for (int i = 0; i < count; ++i)
    nx::bytes::StoreUnsigned<nx::bytes::ByteOrder::Little>(static_cast<std::uint16_t>(units[i]), &raw[4 + 2 * i]);
  file->Write(raw.data(), static_cast<UINT>(raw.size()));
}
