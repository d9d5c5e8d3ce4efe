/*
 * Writes and reads the fields of undo records in matching pairs, so a reader must follow the order
 * in which the writer ran. Lengths are checked against the rest of the stream before memory is
 * allocated for them. EndOffset lets a reader jump over an image whose size is known only after it
 * is written.
 */
#include "server/project/editing/undo_stream.h"

#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"

namespace nx::project::editing {

namespace records = tables::records;

namespace {

DWORD Remaining(CMemFile& data) { return data.GetLength() - data.GetPosition(); }

}  // namespace

void WriteInt(CMemFile& data, std::int32_t value) { records::Write<std::int32_t>(&data, value); }

std::int32_t ReadInt(CMemFile& data) { return records::Read<std::int32_t>(&data); }

void WriteName(CMemFile& data, CTableObj* object) {
  CString name;
  object->GetQualifiedName(name);
  WriteInt(data, name.GetLength());
  for (int i = 0; i < name.GetLength(); ++i) records::Write<std::uint16_t>(&data, name[i]);
}

CString ReadName(CMemFile& data) {
  const std::int32_t length = ReadInt(data);
  // Halving the remainder instead of doubling the length cannot overflow: with 11 bytes left, at
  // most 5 characters pass.
  if (length < 0 || static_cast<DWORD>(length) > Remaining(data) / 2) throw -1;
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  for (auto& unit : text) unit = records::Read<std::uint16_t>(&data);
  return CString(text.c_str());
}

void WriteParent(CMemFile& data, CTableObj* object) {
  CTableObj* parent = object->GetParent();
  if (parent == nullptr) {
    WriteInt(data, kNoParent);
    return;
  }
  WriteInt(data, parent->GetType());
  WriteName(data, parent);
}

std::vector<BYTE> ReadBytes(CMemFile& data, std::int32_t count) {
  if (count < 0 || static_cast<DWORD>(count) > Remaining(data)) throw -1;
  std::vector<BYTE> bytes(static_cast<std::size_t>(count));
  if (count > 0 && data.Read(bytes.data(), static_cast<UINT>(count)) != static_cast<UINT>(count)) throw -1;
  return bytes;
}

// The position is taken before the body writes the zero, so it points at the placeholder itself.
EndOffset::EndOffset(CMemFile& data) : m_data(data), m_at(data.GetPosition()) { WriteInt(data, 0); }

// With the placeholder at 0 and the position at 62, writes 62 at 0 and returns to 62, where
// writing continues.
void EndOffset::Patch() {
  const DWORD end = m_data.GetPosition();
  m_data.Seek(static_cast<LONG>(m_at), CFile::begin);
  WriteInt(m_data, static_cast<std::int32_t>(end));
  m_data.Seek(static_cast<LONG>(end), CFile::begin);
}

}  // namespace nx::project::editing
