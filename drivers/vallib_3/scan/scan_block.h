// A read block: the scan tag records (members) that the driver reads with one request,
// the buffer that the read fills and the block's own record, which describes the whole
// block to the driver.
#pragma once

#include <vector>

#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/win/types.h"

class CScanBlock {
 public:
  // Buffers grow in steps of this many bytes.
  static constexpr DWORD kBufferStep = 64;

  CScanBlock(int index, DWORD bufferSize);
  ~CScanBlock();
  CScanBlock(const CScanBlock&) = delete;
  CScanBlock& operator=(const CScanBlock&) = delete;

  int GetIndex() const { return m_index; }
  CScanTag& GetRecord() { return m_record; }

  const std::vector<CScanTag*>& GetMembers() const { return m_members; }
  bool AddMember(CScanTag* member);
  void RemoveMember(CScanTag* member);

  BYTE* GetData() { return m_data; }
  DWORD GetCapacity() const { return m_capacity; }
  // Grows the buffer in kBufferStep steps until it holds `length` bytes, keeping its
  // contents; false (buffer unchanged) when memory runs out.
  bool Reserve(DWORD length);

  bool rebuild = false;     // marked for rebuild by a member's scan count change
  bool reschedule = false;  // the rebuild found the block's scheduling out of date

 private:
  int m_index;
  std::vector<CScanTag*> m_members;
  BYTE* m_data = nullptr;
  DWORD m_capacity = 0;
  CScanTag m_record;
};
