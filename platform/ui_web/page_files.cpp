#include "platform/ui_web/page_files.h"

#include <algorithm>
#include <array>
#include <utility>

namespace nx::ui::web {

std::optional<PageFile> PageFileOf(std::string_view target) {
  if (target == "/") return PageFile{"index.html", "text/html; charset=utf-8"};
  if (target.size() < 2 || target.front() != '/') return std::nullopt;
  const std::string_view name = target.substr(1);
  const std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos) return std::nullopt;
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot), plain)) return std::nullopt;
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"svg", "image/svg+xml"},
  }};
  const std::string_view extension = name.substr(dot + 1);
  for (const auto& [known, type] : kTypes)
    if (extension == known) return PageFile{std::string(name), type};
  return std::nullopt;
}

}  // namespace nx::ui::web
