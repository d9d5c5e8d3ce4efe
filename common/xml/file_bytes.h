// The whole content of a file, for parsing from memory.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace nx::xml {

// Raises CFileException when the file cannot be opened or read.
std::string ReadFileBytes(const WCHAR* path);

}  // namespace nx::xml
