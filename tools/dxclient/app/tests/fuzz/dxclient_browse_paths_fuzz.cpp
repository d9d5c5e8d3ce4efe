// The split of a typed browse path text: any UTF-16 text. No path is longer than the text,
// none starts or ends with blank, and joining the paths and splitting them again gives them
// back unless a path holds a comma (which no piece can).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/dxclient/app/browse_paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  const auto paths = nx::dxclient::SplitBrowsePaths(text);
  if (text.empty() != paths.empty()) std::abort();
  std::size_t total = 0;
  for (const CString& path : paths) {
    const std::u16string_view view(static_cast<const WCHAR*>(path), static_cast<std::size_t>(path.GetLength()));
    if (view.find(u',') != std::u16string_view::npos) std::abort();
    if (!view.empty() && (view.front() == u' ' || view.back() == u' ')) std::abort();
    total += view.size();
  }
  if (total > text.size()) std::abort();
  // Joined and split again: the same paths, when the join does not end in a bare comma.
  const CString joined = nx::dxclient::JoinBrowsePaths(paths);
  const auto again = nx::dxclient::SplitBrowsePaths(
      std::u16string_view(static_cast<const WCHAR*>(joined), static_cast<std::size_t>(joined.GetLength())));
  if (!paths.empty() && !std::u16string_view(paths.back()).empty() && again != paths) std::abort();
  return 0;
}
