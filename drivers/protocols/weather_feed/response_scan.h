// What the driver reads of the weather service's HTTP responses: when a response is complete
// (the peer's close after a byte, the document's end tag anywhere, or a full buffer), the
// steps of its connect time-out, and the header scan that finds the status text, the
// connection's fate and where the XML body starts. No Content-Length or chunked coding is
// read: the service's responses are recognised as it sends them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::weather {

// A response holding this is complete.
inline constexpr std::string_view kResponseEnd = "</aws:weather>";
// A response is cut at this many bytes and taken as complete.
inline constexpr std::size_t kResponseCapacity = 65536;
// The status text is kept to this many characters.
inline constexpr std::size_t kStatusTextMax = 127;

// The waits of a connect within `connectTimeoutS` seconds, each a fresh attempt: 3 s at most
// first, then doubling, the last cut to what is left (30 s: 3, 6, 12, 9). 0 s: one wait of 0.
std::vector<std::uint32_t> ConnectSlices(std::uint32_t connectTimeoutS);

struct ResponseScan {
  // What follows the first 9 characters ("HTTP/x.x ") of the status line; none without one.
  std::optional<std::string> statusText;
  // A "Connection" header asked to close after this response.
  bool closeAfter = false;
  // The XML body, from its "<?" to the end, its zero bytes made blanks; none without one.
  std::optional<std::string> body;
};

// Scans the response as lines separated by runs of CR and LF: a line holding "HTTP/" (the last)
// is the status line; a line holding "Connection" ends the scan when it has no ':', else says
// whether the connection closes; a line holding "<?" starts the body and ends the scan.
ResponseScan ScanResponse(std::span<const std::uint8_t> response);

}  // namespace nx::weather
