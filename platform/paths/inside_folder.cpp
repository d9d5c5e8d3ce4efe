#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths/paths.h"

namespace nx::paths {
namespace {

namespace fs = std::filesystem;

// The path with links and "." and ".." resolved, without a trailing separator.
std::optional<fs::path> Resolved(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  if (error || resolved.empty()) return std::nullopt;
  if (resolved.has_relative_path() && !resolved.has_filename()) resolved = resolved.parent_path();
  return resolved;
}

}  // namespace

std::optional<std::string> ResolveInside(std::u16string_view folder, std::u16string_view path) {
  if (folder.empty() || path.empty()) return std::nullopt;
  const std::optional<fs::path> root = Resolved(fs::path(ToOs(folder)));
  if (!root) return std::nullopt;
  const fs::path given(ToOs(path));
  const std::optional<fs::path> resolved = Resolved(given.is_absolute() ? given : *root / given);
  if (!resolved) return std::nullopt;
  const auto [inRoot, inResolved] = std::mismatch(root->begin(), root->end(), resolved->begin(), resolved->end());
  if (inRoot != root->end() || inResolved == resolved->end()) return std::nullopt;
  // What is left of a link after resolving points nowhere yet; creating through it could
  // still land outside.
  for (fs::path part = *resolved; part != *root; part = part.parent_path()) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(part, error))) return std::nullopt;
  }
  return resolved->string();
}

}  // namespace nx::paths
