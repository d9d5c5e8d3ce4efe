// Which message reports a request's error: each form of report has a base ID, and the error's
// class adds ten times its number (an adapter's error 2502, a secondary's 2512, ...).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace nx::ti505 {

enum class RequestErrorClass : std::uint8_t { Adapter = 0, Secondary = 1, Mrsw = 2, Task = 3, Framing = 4 };
inline constexpr int kRequestErrorClasses = 5;

// The forms of report, by what failed: a tag's write, a block's read (kept or deactivated), a
// macro's read (kept or deactivated). A tag's read of the Task class is reported for the tag
// (2534: the memory type's name and the tag's number in place of the size and the block).
enum class RequestErrorForm : std::uint8_t {
  Write,
  BlockRead,
  MacroRead,
  DeactivatedBlockRead,
  DeactivatedMacroRead,
};
inline constexpr int kRequestErrorForms = 5;

UINT RequestErrorMessage(RequestErrorForm form, RequestErrorClass errorClass);

}  // namespace nx::ti505
