// Whole-file reads and atomic replacement of the small text files that hold the
// registry and ini profiles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nx::registry {

// The file's bytes, or nothing when it cannot be read (missing, a folder, no access).
std::optional<std::string> ReadWholeFile(const std::string& osPath);

// Replaces the file with `content`: written to a temporary file in the same folder,
// flushed, then renamed over the file, so readers see the old or the new content and
// never a part. False when any step fails; the file is then unchanged.
bool ReplaceFile(const std::string& osPath, std::string_view content);

}  // namespace nx::registry
