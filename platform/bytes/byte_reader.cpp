/*
 * Routes every read through consume, which checks the bound and advances the position in one
 * place.
 */
#include "platform/bytes/byte_reader.h"

#include <cstring>

namespace nx::bytes {

bool ByteReader::consume(std::size_t n, const std::uint8_t*& at) {
  // Comparing with what remains, instead of adding n to the position, keeps a huge n from wrapping
  // around.
  if (n > remaining()) return false;
  at = m_data + m_pos;
  m_pos += n;
  return true;
}

bool ByteReader::bytes(std::size_t n, void* dst) {
  const std::uint8_t* at;
  if (!consume(n, at)) return false;
  // With n at 0, dst may be null, which memcpy does not allow.
  if (n != 0) std::memcpy(dst, at, n);
  return true;
}

ByteReader ByteReader::take(std::size_t n) {
  const std::uint8_t* at;
  if (!consume(n, at)) {
    ByteReader failed;
    failed.m_failed = true;
    return failed;
  }
  return ByteReader(at, n);
}

bool ByteReader::skip(std::size_t n) {
  const std::uint8_t* at;
  return consume(n, at);
}

}  // namespace nx::bytes
