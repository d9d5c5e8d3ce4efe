/*
 * Carries single fields between memory and a file in either direction, and checks stored versions,
 * counts and nesting before they are relied on. OpenRecord handles the version first and returns
 * the RecordIo through which the fields then pass.
 */
#include "tools/txnedit/model/record_io.h"

namespace nx::txn {

void RecordIo::Text(CString& text) {
  if (m_reading)
    ReadArchiveString(m_file, text);
  else
    WriteArchiveString(m_file, text);
}

void RecordIo::Bytes(std::vector<BYTE>& bytes, std::size_t limit) {
  if (!m_reading) {
    // Refused on writing as well, since the reader would reject such a record.
    if (bytes.size() > limit) throw -1;
    tables::records::Write<std::uint32_t>(m_file, static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) m_file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return;
  }
  const auto count = tables::records::Read<std::uint32_t>(m_file);
  CheckCount(m_file, count, 1, limit);
  // Read into a separate vector, so a short read leaves the caller's bytes as they were.
  std::vector<BYTE> read(count);
  if (count != 0 && m_file->Read(read.data(), count) != count) throw -1;
  bytes = std::move(read);
}

RecordIo OpenRecord(CFile* file, bool reading, unsigned written, unsigned readLimit) {
  if (reading) {
    const unsigned version = tables::records::Read<std::uint16_t>(file);
    if (version > readLimit) throw -1;
    return RecordIo::Reader(file, version);
  }
  tables::records::Write<std::uint16_t>(file, static_cast<std::uint16_t>(written));
  return RecordIo::Writer(file, written);
}

std::size_t BytesLeft(CFile* file) {
  const DWORD position = file->GetPosition();
  const DWORD length = file->GetLength();
  return length > position ? length - position : 0;
}

void CheckCount(CFile* file, std::uint64_t count, std::size_t itemBytes, std::size_t limit) {
  // The limit is tested first, which also keeps the product small. With 40 bytes left, 10 items of
  // 4 bytes pass and 11 raise -1.
  if (count > limit || count * itemBytes > BytesLeft(file)) throw -1;
}

}  // namespace nx::txn

namespace nx::txn {
namespace {
// Per thread, so a file being read on one thread does not change how another reads its steps.
thread_local unsigned t_profileFileVersion = kProfileFileVersion;
}  // namespace

unsigned ProfileFileVersionBeingRead() { return t_profileFileVersion; }

ProfileFileVersionScope::ProfileFileVersionScope(unsigned version) : m_previous(t_profileFileVersion) {
  t_profileFileVersion = version;
}

ProfileFileVersionScope::~ProfileFileVersionScope() { t_profileFileVersion = m_previous; }

NestingGuard::NestingGuard(int& depth, int limit) : m_depth(depth) {
  if (++m_depth > limit) {
    // The destructor does not run when a constructor throws, so the count is taken back here. With
    // a limit of 4 and a depth of 4, it goes to 5, is refused and returns to 4.
    --m_depth;
    throw -1;
  }
}

}  // namespace nx::txn
