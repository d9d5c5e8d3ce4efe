// The error filter list: a text file beside the driver module naming the device error codes the
// driver does not report. 8-bit text with CR LF line ends: comment lines starting with ';', then
// the codes as decimal numbers separated by ','. The list is read again at every check, so that
// edits take effect while the driver runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nx::ebc {

inline constexpr std::size_t kMaxFilterCodes = 256;
inline constexpr std::uint32_t kDefaultFilterCodes[] = {142, 121};

// The codes of a list's contents; none when a field is longer than 15 characters.
std::vector<std::uint32_t> ParseFilterCodes(std::string_view contents);

// The contents of a list of `codes`: the comment header, the codes and a line end.
std::string FilterListText(const std::vector<std::uint32_t>& codes);

// The list's file: `<module name>_efl.txt` beside the module.
std::filesystem::path FilterListPath(const std::filesystem::path& module);

class ErrorFilter {
 public:
  explicit ErrorFilter(std::filesystem::path file) : m_file(std::move(file)) {}

  // At start: the file's codes with each default code added, or the defaults when there is no
  // file, written back from its start. A file that cannot be written leaves the list as it is.
  void Prepare() const;

  // False when the list names `code` (the condition is ignored). A list that cannot be read
  // reports every code.
  bool IsReported(std::uint32_t code) const;

 private:
  std::filesystem::path m_file;
};

}  // namespace nx::ebc
