// The value a complex computed tag hands its client items: a memory file holding a u32
// element count, then per element its name (u32 count, UTF-16), its VARIANT as a 16-byte
// image, for a VT_BSTR value its text (u32 count, UTF-16), a u16 quality and an 8-byte
// FILETIME. Every count is checked against what the file still holds, and an element whose
// image holds a pointer other than a text's makes the whole value unreadable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/com/owned_variant.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CFile;

namespace nx::oralink {

struct ComplexElement {
  std::u16string name;
  nx::com::OwnedVariant value;
  WORD quality = 0;
  FILETIME timestamp{};
};

// The elements from the file's current position; nothing when the stream is damaged.
std::optional<std::vector<ComplexElement>> ReadComplexValue(CFile& file);

}  // namespace nx::oralink
