/*
 * Reads and writes the little-endian magic number that opens a binary project file, and tests how
 * a path ends.
 */
#include "server/project/files/binary_format.h"

#include <string_view>

#include "platform/bytes/byte_order.h"
#include "platform/paths/paths.h"

namespace nx::project::files {

bool IsProjectMagic(const std::uint8_t (&head)[4]) {
  return nx::bytes::LoadUnsigned<nx::bytes::ByteOrder::Little, std::uint32_t>(head) == kProjectMagic;
}

void StoreProjectMagic(std::uint8_t (&head)[4]) {
  nx::bytes::StoreUnsigned<nx::bytes::ByteOrder::Little>(kProjectMagic, head);
}

bool HasExtension(const WCHAR* path, const WCHAR* extension) {
  const std::u16string_view text(path != nullptr ? path : u"");
  const std::u16string_view ending(extension);
  // Keeps the subtraction below from wrapping: "a" against ".xml" is 1 against 4 and fails here,
  // as a null path does, being read as empty.
  if (text.size() < ending.size()) return false;
  return nx::paths::SameFileName(text.substr(text.size() - ending.size()), ending, nx::paths::Case::Insensitive);
}

}  // namespace nx::project::files
