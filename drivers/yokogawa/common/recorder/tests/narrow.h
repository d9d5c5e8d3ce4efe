// Text of the recorder tests in UTF-8, for failure messages.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/utf.h"

namespace nx::yokogawa::recorder::test {

inline std::string Narrow(std::u16string_view text) { return text::Utf16ToUtf8(text); }

}  // namespace nx::yokogawa::recorder::test
