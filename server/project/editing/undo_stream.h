// The fields of an undo record's stream: 32-bit little-endian integers, and names as a
// 32-bit length in characters followed by that many UTF-16 units (no terminator). A read
// past the end of the stream, or a length that the rest of the stream cannot hold, raises
// the int -1, which makes taking the edit back fail as a whole.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/files/memory_file.h"
#include "platform/mfc/cstring.h"

class CTableObj;

namespace nx::project::editing {

// The record type written for "no owner".
inline constexpr std::int32_t kNoParent = -1;

void WriteInt(CMemFile& data, std::int32_t value);
std::int32_t ReadInt(CMemFile& data);
// The object's qualified (dotted) name.
void WriteName(CMemFile& data, CTableObj* object);
CString ReadName(CMemFile& data);
// The record type of the object's owner and, unless it has none, the owner's name.
void WriteParent(CMemFile& data, CTableObj* object);
// `count` bytes, at most what the stream still holds.
std::vector<BYTE> ReadBytes(CMemFile& data, std::int32_t count);

// Writes a placeholder for an end offset at the current position, to be patched when the
// end is known.
class EndOffset {
 public:
  explicit EndOffset(CMemFile& data);
  // Writes the current position into the placeholder; the position stays.
  void Patch();

 private:
  CMemFile& m_data;
  DWORD m_at;
};

}  // namespace nx::project::editing
