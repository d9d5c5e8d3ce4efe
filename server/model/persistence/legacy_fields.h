// Reading the fields of a legacy ".kdp" archive in order: class-library archive strings and
// little-endian 32-bit words. The first field the archive does not hold whole fails this one
// and every later one, so a record is read straight through and checked once at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bytes/byte_reader.h"
#include "platform/files/archive_string.h"

namespace nx::model {

class LegacyFields {
 public:
  explicit LegacyFields(bytes::ByteReader& archive) : m_archive(archive) {}

  bool Text(std::u16string& text) {
    m_ok = m_ok && archive::ReadString(m_archive, text) == archive::StringStatus::Ok;
    return m_ok;
  }
  bool Number(std::uint32_t& number) {
    m_ok = m_ok && m_archive.u32le(number);
    return m_ok;
  }
  bool Skip(std::size_t bytes) {
    m_ok = m_ok && m_archive.skip(bytes);
    return m_ok;
  }
  bool Ok() const { return m_ok; }

 private:
  bytes::ByteReader& m_archive;
  bool m_ok = true;
};

// The first word of a legacy list: a count, or, with its top bit set, the list's record
// version followed by the count in the next word.
struct LegacyListHead {
  int version = 1;
  std::uint32_t count = 0;
};
bool ReadLegacyListHead(bytes::ByteReader& archive, LegacyListHead& head);

}  // namespace nx::model
