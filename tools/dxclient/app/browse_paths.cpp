/*
 * Turns the dialog's comma-separated text into a list of paths and back, working on views of the
 * caller's text until each piece is copied into its CString.
 */
#include "tools/dxclient/app/browse_paths.h"

namespace nx::dxclient {
namespace {

bool IsBlank(char16_t ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f';
}

std::u16string_view Trimmed(std::u16string_view piece) {
  while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
  return piece;
}

}  // namespace

std::vector<CString> SplitBrowsePaths(std::u16string_view text) {
  std::vector<CString> paths;
  // Emptiness is tested before trimming: "a," gives one path, while "a, " gives "a" and an empty
  // path, so a joined list that ends in an empty path splits back the same.
  while (!text.empty()) {
    const std::size_t comma = text.find(u',');
    const std::u16string_view piece = Trimmed(text.substr(0, comma));
    paths.emplace_back(piece.data(), static_cast<int>(piece.size()));
    if (comma == std::u16string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return paths;
}

CString JoinBrowsePaths(const std::vector<CString>& paths) {
  CString text;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) text += u", ";
    text += paths[i];
  }
  return text;
}

}  // namespace nx::dxclient
