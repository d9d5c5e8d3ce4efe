// Which of the page folder's files a request may read: a plain name of letters, digits, '-'
// and '_' with a known extension, never a path. "/" is the page itself. And which picture a
// request names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::ui::web {

struct PageFile {
  std::string name;  // in the page folder
  std::string_view mediaType;
};

std::optional<PageFile> PageFileOf(std::string_view target);

// The number N of a picture's address "/pictures/N.png" (pictures.h): decimal, without
// leading zeros, within 32 bits; nothing for any other target.
std::optional<std::uint32_t> PictureNumberOf(std::string_view target);

}  // namespace nx::ui::web
