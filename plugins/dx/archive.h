// The binary form of the ".dxconfig" file: little-endian 32-bit numbers, strings as a 32-bit
// count of 0 to 65535 UTF-16 units followed by the units, and values as the 16-byte image of
// a VARIANT (a BSTR's text follows as a string).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/com/owned_variant.h"
#include "platform/mfc/cstring.h"

namespace nx::dx {

// Reads through the bytes it is given and never past them. Once a read fails every later read
// fails too, so a record can be read to its end and checked once.
class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const std::uint8_t> bytes) : m_in(bytes) {}

  bool Number(DWORD& value);
  bool Float(float& value);
  bool Flag(bool& value);
  // A count outside 0 to 65535 fails.
  bool String(CString& text);
  // A value image: only VT_EMPTY, the scalar number types, VT_BOOL, VT_DATE and VT_BSTR (with
  // its text) load; any other type fails, since its 8 data bytes would be taken for a pointer.
  bool Value(nx::com::OwnedVariant& value);

  bool Ok() const { return m_ok; }
  bool AtEnd() const { return m_in.empty(); }

 private:
  bool Check(bool read);

  nx::bytes::ByteReader m_in;
  bool m_ok = true;
};

class ArchiveWriter {
 public:
  void Number(DWORD value);
  void Float(float value);
  void Flag(bool value);
  // False, writing nothing, for a text longer than 65535 units: it could not be read back.
  bool String(const CString& text);
  // A type that does not load back is written as VT_EMPTY; a BSTR's data bytes are zeros.
  bool Value(const VARIANT& value);

  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
  nx::bytes::ByteWriter m_out{m_bytes};
};

}  // namespace nx::dx
