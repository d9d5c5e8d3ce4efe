#include "common/xml/file_bytes.h"

#include "platform/files/file.h"

namespace nx::xml {

std::string ReadFileBytes(const WCHAR* path) {
  CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
  std::string bytes;
  char chunk[65536];
  while (const UINT got = file.Read(chunk, sizeof chunk)) bytes.append(chunk, got);
  return bytes;
}

}  // namespace nx::xml
