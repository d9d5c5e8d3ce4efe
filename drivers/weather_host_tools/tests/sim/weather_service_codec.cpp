#include "drivers/weather_host_tools/tests/sim/weather_service_codec.h"

#include <limits>

#include "drivers/protocols/weather_feed/feed_request.h"

namespace nx::sim {
namespace {

constexpr std::string_view kRequestEnd = "\r\n\r\n";

}  // namespace

void WeatherServiceCodec::Serve(int requestType, std::string body, std::string status, bool close) {
  std::string response = "HTTP/1.1 " + status +
                         "\r\nContent-Type: text/xml\r\nConnection: " + (close ? "close" : "Keep-Alive") + "\r\n\r\n" +
                         body;
  ServeRaw(requestType, std::move(response));
}

void WeatherServiceCodec::ServeRaw(int requestType, std::string response) {
  std::lock_guard lock(m_mutex);
  m_responses[requestType] = std::move(response);
}

std::vector<std::string> WeatherServiceCodec::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

std::optional<std::string> WeatherServiceCodec::QueryValue(std::size_t index, const std::string& key) const {
  const std::vector<std::string> requests = Requests();
  if (index >= requests.size()) return std::nullopt;
  const auto query = QueryOf(requests[index]);
  if (!query) return std::nullopt;
  const auto found = query->find(key);
  return found == query->end() ? std::nullopt : std::optional(found->second);
}

std::size_t WeatherServiceCodec::RequestLength(std::span<const std::uint8_t> input) const {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const std::size_t end = text.find(kRequestEnd);
  return end == std::string_view::npos ? 0 : end + kRequestEnd.size();
}

Frames WeatherServiceCodec::Answer(std::span<const std::uint8_t> request) {
  const std::string text(request.begin(), request.end());
  const auto query = QueryOf(text);
  int requestType = -1;
  if (query && query->count("RequestType") != 0) requestType = std::atoi(query->at("RequestType").c_str());
  std::lock_guard lock(m_mutex);
  m_requests.push_back(text);
  const auto found = m_responses.find(requestType);
  const std::string response =
      found != m_responses.end() ? found->second
                                 : "HTTP/1.1 404 Not Found\r\nConnection: Keep-Alive\r\n\r\n<html>No such page</html>";
  return {Bytes(response.begin(), response.end())};
}

Fault CloseAfterAnswer() { return {.kind = FaultKind::HangUp, .at = std::numeric_limits<int>::max()}; }

std::optional<std::map<std::string, std::string>> QueryOf(const std::string& request) {
  const std::size_t lineEnd = request.find("\r\n");
  const std::string line = request.substr(0, lineEnd);
  if (line.rfind("GET ", 0) != 0) return std::nullopt;
  const std::size_t targetEnd = line.find(' ', 4);
  if (targetEnd == std::string::npos || line.substr(targetEnd) != " HTTP/1.1") return std::nullopt;
  const std::string target = line.substr(4, targetEnd - 4);
  const std::size_t question = target.find('?');
  std::map<std::string, std::string> values;
  if (question == std::string::npos) return values;
  std::size_t at = question + 1;
  while (at <= target.size()) {
    std::size_t end = target.find('&', at);
    if (end == std::string::npos) end = target.size();
    const std::string pair = target.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    const auto key = weather::PercentDecode(pair.substr(0, equals));
    const auto value = weather::PercentDecode(equals == std::string::npos ? "" : pair.substr(equals + 1));
    if (!key || !value) return std::nullopt;
    values[*key] = *value;
    at = end + 1;
  }
  return values;
}

}  // namespace nx::sim
