// The readable text of a rich text file (platform/text/rtf_text.h), for the support dialogs
// that show one: nothing when the file cannot be opened or read whole, or is longer than
// `maxBytes`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace nx::ui {

std::optional<std::u16string> ReadRtfFileText(const std::u16string& path, std::size_t maxBytes);

}  // namespace nx::ui
