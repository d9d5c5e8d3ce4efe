#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths/paths.h"

namespace nx::paths {

std::vector<std::u16string> ListFiles(std::u16string_view folder, std::u16string_view pattern, Case rule) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator it(ToOs(folder), error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (MatchesWildcard(FromOs(name), pattern, rule)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(FromOs(name));
  return out;
}

}  // namespace nx::paths
