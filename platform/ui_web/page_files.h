// Which of the page folder's files a request may read: a plain name of letters, digits, '-'
// and '_' with a known extension, never a path. "/" is the page itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nx::ui::web {

struct PageFile {
  std::string name;  // in the page folder
  std::string_view mediaType;
};

std::optional<PageFile> PageFileOf(std::string_view target);

}  // namespace nx::ui::web
