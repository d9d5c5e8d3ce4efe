/*
 * Keeps a line ID and an owned byte block in step: copying and loading both go through SetConfig,
 * which either installs line, size and bytes together or leaves the object empty. Save writes the
 * fields in the order Load reads them.
 */
#include "common/contract/modem_config.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/file.h"

CModemConfig::CModemConfig(const CModemConfig& other) { *this = other; }

CModemConfig& CModemConfig::operator=(const CModemConfig& other) {
  if (this != &other && !SetConfig(other.m_lineID, other.m_size, other.m_bytes.get())) throw -1;
  return *this;
}

int CModemConfig::SetConfig(DWORD lineID, DWORD size, const BYTE* bytes) {
  if (size != 0 && bytes == nullptr) {
    Clear();
    return 0;
  }
  if (size != m_size) {
    m_bytes.reset();
    if (size != 0) {
      m_bytes.reset(new (std::nothrow) BYTE[size]);
      if (!m_bytes) {
        Clear();
        return 0;
      }
    }
  }
  // memmove permits the source to be this object's own buffer, which is kept above when the size
  // is unchanged.
  if (size != 0) std::memmove(m_bytes.get(), bytes, size);
  m_lineID = lineID;
  m_size = size;
  return 1;
}

// Two empty configurations compare unequal, and an empty one differs even from itself.
bool CModemConfig::operator==(const CModemConfig& other) const {
  return m_lineID == other.m_lineID && m_size == other.m_size && m_size != 0 &&
         std::equal(m_bytes.get(), m_bytes.get() + m_size, other.m_bytes.get());
}

void CModemConfig::Load(CFile* file) {
  nx::tables::records::Read<WORD>(file);
  const DWORD lineID = nx::tables::records::Read<DWORD>(file);
  const DWORD size = nx::tables::records::Read<DWORD>(file);
  const DWORD length = file->GetLength();
  const DWORD position = file->GetPosition();
  // The first test keeps the unsigned subtraction from wrapping. With length 100 and position 90,
  // a size of 11 fails before memory is requested for it.
  if (position > length || size > length - position) throw -1;
  // Reading into a temporary leaves the old configuration intact when the read falls short.
  std::vector<BYTE> bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    throw -1;
  }
  if (size != 0 && file->Read(bytes.data(), size) != size) throw -1;
  if (!SetConfig(lineID, size, bytes.data())) throw -1;
}

void CModemConfig::Save(CFile* file) const {
  nx::tables::records::Write<WORD>(file, 0);
  nx::tables::records::Write<DWORD>(file, m_lineID);
  nx::tables::records::Write<DWORD>(file, m_size);
  if (m_size != 0) file->Write(m_bytes.get(), m_size);
}

void CModemConfig::Clear() {
  m_bytes.reset();
  m_lineID = kNoLine;
  m_size = 0;
}
