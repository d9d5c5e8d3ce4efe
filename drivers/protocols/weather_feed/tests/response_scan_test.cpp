// The header scan of the service's responses and the connect time-out's steps.
#include "drivers/protocols/weather_feed/response_scan.h"

#include <gtest/gtest.h>

namespace nx::weather {
namespace {

ResponseScan Scan(std::string_view text) {
  return ScanResponse(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(ScanResponse, FindsTheStatusTheConnectionAndTheBody) {
  struct Case {
    const char* name;
    std::string response;
    std::optional<std::string> status;
    bool closeAfter;
    std::optional<std::string> body;
  };
  const std::string xml = "<?xml version=\"1.0\"?>\r\n<aws:weather/>";
  const Case cases[] = {
      {"kept", "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\n\r\n" + xml, "200 OK", false, xml},
      {"closed", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 3\r\n\r\n" + xml, "200 OK", true, xml},
      {"html", "HTTP/1.1 404 Not Found\r\n\r\n<html>gone</html>", "404 Not Found", false, std::nullopt},
      {"no status", "garbage\n\n", std::nullopt, false, std::nullopt},
      {"bare LF and a short status", "HTTP/1.1\n\n" + xml, "", false, xml},
      // A Connection line without ':' ends the scan before the body.
      {"connection without colon", "HTTP/1.0 200 OK\r\nConnection close\r\n\r\n" + xml, "200 OK", false, std::nullopt},
      {"body first", xml, std::nullopt, false, xml},
      {"NUL in the body", std::string("HTTP/1.1 200 OK\r\n\r\n<?x\0y", 24), "200 OK", false, "<?x y"},
      {"long status", "HTTP/1.1 " + std::string(300, 'x') + "\r\n", std::string(127, 'x'), false, std::nullopt},
  };
  for (const Case& c : cases) {
    const ResponseScan scan = Scan(c.response);
    EXPECT_EQ(scan.statusText, c.status) << c.name;
    EXPECT_EQ(scan.closeAfter, c.closeAfter) << c.name;
    EXPECT_EQ(scan.body, c.body) << c.name;
  }
  EXPECT_FALSE(Scan("").statusText);
}

TEST(ConnectSlices, DoubleFromThreeSecondsUpToTheTimeOut) {
  using Slices = std::vector<std::uint32_t>;
  EXPECT_EQ(ConnectSlices(30), (Slices{3, 6, 12, 9}));
  EXPECT_EQ(ConnectSlices(0), (Slices{0}));
  EXPECT_EQ(ConnectSlices(2), (Slices{2}));
  EXPECT_EQ(ConnectSlices(3), (Slices{3}));
  EXPECT_EQ(ConnectSlices(10), (Slices{3, 6, 1}));
  EXPECT_EQ(ConnectSlices(21), (Slices{3, 6, 12}));
}

}  // namespace
}  // namespace nx::weather
