#include "server/model/records/record_head.h"

#include <cstddef>
#include <vector>

#include "common/tables/table_obj.h"
#include "platform/files/memory_file.h"

namespace nx::model {
namespace {

// Where the version lies in the head: after the reserved word and the record type.
constexpr std::size_t kVersionOffset = 4;

}  // namespace

void SaveRecordHead(CTableObj& record, CFile* file, bool settingsOnly, unsigned short version) {
  CMemFile head;
  record.CTableObj::Save(&head, settingsOnly);
  std::vector<BYTE> bytes = head.Detach();
  bytes[kVersionOffset] = static_cast<BYTE>(version & 0xFF);
  bytes[kVersionOffset + 1] = static_cast<BYTE>(version >> 8);
  file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
  // Saving to a disk file clears the modified flag; the memory file above could not.
  if (file->m_hFile != CFile::hFileNull) record.SetModified(false);
}

}  // namespace nx::model
