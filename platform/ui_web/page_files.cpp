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

std::optional<std::uint32_t> PictureNumberOf(std::string_view target) {
  constexpr std::string_view kFolder = "/pictures/";
  constexpr std::string_view kExtension = ".png";
  constexpr std::size_t kMaxDigits = 10;
  if (!target.starts_with(kFolder) || !target.ends_with(kExtension)) return std::nullopt;
  const std::string_view digits = target.substr(kFolder.size(), target.size() - kFolder.size() - kExtension.size());
  if (digits.empty() || digits.size() > kMaxDigits || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (number > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

}  // namespace nx::ui::web
