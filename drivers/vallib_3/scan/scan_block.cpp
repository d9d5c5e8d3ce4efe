/*
 * Owns a block's zero-filled data buffer and its list of members, which it points to but does not
 * free.
 */
#include "drivers/vallib_3/scan/scan_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

CScanBlock::CScanBlock(int index, DWORD bufferSize) : m_index(index) {
  if (bufferSize > 0) {
    m_data = static_cast<BYTE*>(std::calloc(bufferSize, 1));
    if (m_data == nullptr) throw std::bad_alloc();
    m_capacity = bufferSize;
  }
  m_record.blockIndex = index;
}

CScanBlock::~CScanBlock() { std::free(m_data); }

bool CScanBlock::AddMember(CScanTag* member) {
  try {
    m_members.push_back(member);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CScanBlock::RemoveMember(CScanTag* member) {
  // A record that is not in the list leaves it unchanged.
  m_members.erase(std::remove(m_members.begin(), m_members.end(), member), m_members.end());
}

bool CScanBlock::Reserve(DWORD length) {
  if (length <= m_capacity) return true;
  // Steps are added to the current size: from 64, a length of 130 gives 192.
  DWORD grown = m_capacity;
  while (grown < length) grown += kBufferStep;
  // The result goes to a local first, since a failed realloc leaves the old buffer valid and still
  // owned by m_data.
  auto* data = static_cast<BYTE*>(std::realloc(m_data, grown));
  if (data == nullptr) return false;
  std::memset(data + m_capacity, 0, grown - m_capacity);
  m_data = data;
  m_capacity = grown;
  return true;
}
