#include "common/xml/file_bytes.h"

#include <vector>

#include "platform/files/file.h"

namespace nx::xml {
namespace {

// What a read past the length the file had when opened asks for at a time.
constexpr std::size_t kChunk = 65536;

}  // namespace

std::string ReadFileBytes(const WCHAR* path) {
  CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
  // Read at once into a string of the file's length, so that a large project is neither copied
  // as the string grows nor faulted in twice. The end is then probed with a small buffer of
  // its own: a file that grew meanwhile is read to its end, and one that did not is not copied
  // into a larger string just to find that out.
  std::string bytes(file.GetLength(), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const UINT got = file.Read(bytes.data() + filled, static_cast<UINT>(bytes.size() - filled));
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  std::vector<char> more(kChunk);
  for (UINT got; (got = file.Read(more.data(), static_cast<UINT>(more.size()))) != 0;) bytes.append(more.data(), got);
  return bytes;
}

}  // namespace nx::xml
