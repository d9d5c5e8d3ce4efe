// The fixed parts of the binary project file and the extension rules of project paths.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace nx::project::files {

inline constexpr std::uint32_t kProjectMagic = 0x09026410;
// The format version written; readers take every version, a higher one as this one.
inline constexpr WORD kCurrentFormatVersion = 4;

bool IsProjectMagic(const std::uint8_t (&head)[4]);
void StoreProjectMagic(std::uint8_t (&head)[4]);

// Whether the path ends in the extension (with its dot), compared without case.
bool HasExtension(const WCHAR* path, const WCHAR* extension);
// ".xml" selects the XML document; anything else the binary form.
inline bool IsXmlPath(const WCHAR* path) { return HasExtension(path, u".xml"); }

}  // namespace nx::project::files
