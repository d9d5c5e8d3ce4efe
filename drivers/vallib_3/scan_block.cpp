/*
 * Holds one block's zero-filled byte buffer, which it owns, and a list of member tags, which it
 * only points to. Both grow on demand, reporting lack of memory as false; only the constructor
 * throws.
 */
#include "drivers/vallib_3/scan_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

CScanBlock::CScanBlock(int index, DWORD bufferSize) : index_(index) {
  if (bufferSize > 0) {
    data_ = static_cast<BYTE*>(std::calloc(bufferSize, 1));
    if (data_ == nullptr) throw std::bad_alloc();
    capacity_ = bufferSize;
  }
  record_.blockIndex = index;
}

CScanBlock::~CScanBlock() { std::free(data_); }

bool CScanBlock::AddMember(CScanTag* member) {
  try {
    members_.push_back(member);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CScanBlock::RemoveMember(CScanTag* member) {
  members_.erase(std::remove(members_.begin(), members_.end(), member), members_.end());
}

bool CScanBlock::Reserve(DWORD length) {
  if (length <= capacity_) return true;
  DWORD grown = capacity_;
  while (grown < length) grown += kBufferStep;
  // The result goes to a local first: when realloc fails, the old buffer stays valid and data_
  // must still point to it.
  auto* data = static_cast<BYTE*>(std::realloc(data_, grown));
  if (data == nullptr) return false;
  // realloc leaves the added tail uninitialised.
  std::memset(data + capacity_, 0, grown - capacity_);
  data_ = data;
  capacity_ = grown;
  return true;
}
