#include "drivers/protocols/weather_feed/response_scan.h"

#include <algorithm>

namespace nx::weather {
namespace {

constexpr std::size_t kStatusPrefix = 9;  // "HTTP/x.x "

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::uint32_t> ConnectSlices(std::uint32_t connectTimeoutS) {
  std::vector<std::uint32_t> slices;
  std::uint32_t slice = std::min<std::uint32_t>(connectTimeoutS, 3);
  std::uint32_t waited = 0;
  for (;;) {
    slices.push_back(slice);
    waited += slice;
    if (waited >= connectTimeoutS) return slices;
    slice *= 2;
    if (waited + slice > connectTimeoutS) slice = connectTimeoutS - waited;
  }
}

ResponseScan ScanResponse(std::span<const std::uint8_t> response) {
  const std::string_view text(reinterpret_cast<const char*>(response.data()), response.size());
  ResponseScan scan;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsLineEnd(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const std::string_view line = text.substr(at, end - at);
    if (line.find("HTTP/") != std::string_view::npos) {
      const std::string_view status = line.size() > kStatusPrefix ? line.substr(kStatusPrefix) : std::string_view();
      scan.statusText = std::string(status.substr(0, kStatusTextMax));
    } else if (line.find("Connection") != std::string_view::npos) {
      const std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) break;
      scan.closeAfter = line.substr(colon + 1).find("close") != std::string_view::npos;
    } else if (const std::size_t start = line.find("<?"); start != std::string_view::npos) {
      std::string body(text.substr(at + start));
      std::replace(body.begin(), body.end(), '\0', ' ');
      scan.body = std::move(body);
      break;
    }
    at = end;
  }
  return scan;
}

}  // namespace nx::weather
