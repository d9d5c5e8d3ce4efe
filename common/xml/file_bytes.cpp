#include "common/xml/file_bytes.h"

#include "platform/files/file.h"

namespace nx::xml {
namespace {

// What a read past the length the file had when opened asks for at a time.
constexpr std::size_t kChunk = 65536;

}  // namespace

std::string ReadFileBytes(const WCHAR* path) {
  CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
  // Read at once into a string of the file's length, so that a large project is neither copied
  // as the string grows nor faulted in twice; a file that grows meanwhile is read to its end.
  std::string bytes(file.GetLength(), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + kChunk);
    const UINT got = file.Read(bytes.data() + filled, static_cast<UINT>(bytes.size() - filled));
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace nx::xml
