#include "drivers/vallib_3/byte_buffer.h"

#include <cstdlib>
#include <cstring>

CByteBuffer::~CByteBuffer() { std::free(data_); }

BYTE* CByteBuffer::SetSize(DWORD size, BOOL keep) {
  if (capacity_ < size) {
    auto* grown = static_cast<BYTE*>(std::malloc(size));
    if (grown == nullptr) return nullptr;
    if (keep && data_ != nullptr) std::memcpy(grown, data_, capacity_);
    std::free(data_);
    data_ = grown;
    capacity_ = size;
  }
  size_ = size;
  return data_;
}
