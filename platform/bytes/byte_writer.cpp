/*
 * Appends a raw block to the caller's vector; with n at 0, src is not touched.
 */
#include "platform/bytes/byte_writer.h"

namespace nx::bytes {

void ByteWriter::bytes(const void* src, std::size_t n) {
  if (n == 0) return;
  const auto* p = static_cast<const std::uint8_t*>(src);
  m_out.insert(m_out.end(), p, p + n);
}

}  // namespace nx::bytes
