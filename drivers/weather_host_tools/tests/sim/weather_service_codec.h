// The weather data service as the tests' stub: each HTTP GET of the feeds' path is answered
// with the response a test gave for its request type, in the service's form (a status line,
// a "Connection" header, an XML body ending "</aws:weather>"), or with a 404 page for any
// other. It keeps every request as it came, with its query values decoded. That the service
// closes after a response is the fault CloseAfterAnswer.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/codec.h"
#include "tests/sim/fault_plan.h"

namespace nx::sim {

class WeatherServiceCodec final : public Codec {
 public:
  // Answers requests of `requestType` with `body` under the status `status`; the "Connection"
  // header says "close" when `close`, else "Keep-Alive".
  void Serve(int requestType, std::string body, std::string status = "200 OK", bool close = false);
  // Answers requests of `requestType` with `response` as it stands (no status line, garbage).
  void ServeRaw(int requestType, std::string response);

  // The requests as they came, and the decoded query value `key` of request `index`.
  std::vector<std::string> Requests() const;
  std::optional<std::string> QueryValue(std::size_t index, const std::string& key) const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;

 private:
  mutable std::mutex m_mutex;
  std::map<int, std::string> m_responses;  // by request type
  std::vector<std::string> m_requests;
};

// The whole answer, then the connection hung up: a service that closes after each response.
Fault CloseAfterAnswer();

// The query values of a request's target ("GET /getxml.aspx?a=1&b=2 HTTP/1.1"), decoded;
// nothing for a request line of another form or a value that does not decode.
std::optional<std::map<std::string, std::string>> QueryOf(const std::string& request);

}  // namespace nx::sim
