// The services' dispatch with sessions in every state: a session activated on channel 1, one
// created and never activated, one closed, and none. The input is a run of requests; each
// names the session whose token its header carries, the channel it comes on (channel 3 serves
// discovery alone), the service (one the server offers, or any number) and the rest of its
// body after the header. Between requests the loop's work runs, and a request whose status
// would close the connection closes its channel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/tests/fuzz/ua_fuzz_config.h"

namespace {

using namespace nx::ua;

constexpr std::uint32_t kServiceTypes[] = {
    ids::kGetEndpointsRequest,
    ids::kFindServersRequest,
    ids::kCreateSessionRequest,
    ids::kActivateSessionRequest,
    ids::kCloseSessionRequest,
    ids::kBrowseRequest,
    ids::kBrowseNextRequest,
    ids::kTranslateBrowsePathsRequest,
    ids::kReadRequest,
    ids::kWriteRequest,
    ids::kCreateSubscriptionRequest,
    ids::kModifySubscriptionRequest,
    ids::kSetPublishingModeRequest,
    ids::kDeleteSubscriptionsRequest,
    ids::kTransferSubscriptionsRequest,
    ids::kPublishRequest,
    ids::kRepublishRequest,
    ids::kCreateMonitoredItemsRequest,
    ids::kModifyMonitoredItemsRequest,
    ids::kSetMonitoringModeRequest,
    ids::kDeleteMonitoredItemsRequest,
    ids::kRegisterNodesRequest,
    ids::kUnregisterNodesRequest,
    ids::kCallRequest,
};
constexpr std::size_t kServiceCount = sizeof(kServiceTypes) / sizeof(kServiceTypes[0]);

class Client {
 public:
  explicit Client(UaServices& services) : m_services(services) {}

  // The response to a request of that type, header and rest of body, on the channel.
  std::vector<std::uint8_t> Send(std::uint32_t channel, std::uint32_t type, const RequestHeader& header,
                                 const std::uint8_t* rest, std::size_t size) {
    std::vector<std::uint8_t> body;
    Encoder e(body);
    Write(e, header);
    body.insert(body.end(), rest, rest + size);
    Decoder d(body, fuzz::SmallLimits().connection.decode);
    std::vector<std::uint8_t> response;
    Encoder out(response);
    const UaStatus result = m_services.Dispatch(channel, ++m_requestId, NodeId::Numeric(0, type), d, out);
    if (IsBad(result)) {
      m_services.ChannelClosed(channel);
      m_services.ChannelOpened(channel, Channel(channel));
    }
    return response;
  }

  // A new session's token, activated anonymously on channel 1 when asked.
  NodeId Session(bool activate) {
    const std::vector<std::uint8_t> created = SendRequest(ids::kCreateSessionRequest, CreateSessionRequest{});
    Decoder d(created, DecodeLimits{});
    NodeId type;
    CreateSessionResponse response;
    if (!Read(d, type) || !Read(d, response)) return {};
    if (activate) {
      ActivateSessionRequest request;
      request.requestHeader.authenticationToken = response.authenticationToken;
      SendRequest(ids::kActivateSessionRequest, request);
    }
    return response.authenticationToken;
  }

  void Close(const NodeId& token) {
    CloseSessionRequest request;
    request.requestHeader.authenticationToken = token;
    SendRequest(ids::kCloseSessionRequest, request);
  }

  static ChannelInfo Channel(std::uint32_t channel) {
    ChannelInfo info;
    info.loopback = true;
    info.anonymous = true;
    info.discoveryOnly = channel == 3;
    return info;
  }

 private:
  template <typename T>
  std::vector<std::uint8_t> SendRequest(std::uint32_t type, const T& request) {
    std::vector<std::uint8_t> body;
    Encoder e(body);
    Write(e, request);
    Decoder d(body, DecodeLimits{});
    std::vector<std::uint8_t> response;
    Encoder out(response);
    m_services.Dispatch(1, ++m_requestId, NodeId::Numeric(0, type), d, out);
    return response;
  }

  UaServices& m_services;
  std::uint32_t m_requestId = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ServerConfig config = fuzz::SmallLimits();
  config.endpoints.push_back(
      {"opc.tcp://localhost:4840", {{std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None}}});
  fuzz::FuzzClock clock;
  std::uint32_t counter = 0;
  UaServices services(config, clock, {}, [&counter] { return ++counter; });
  for (std::uint32_t channel = 1; channel <= 3; ++channel) services.ChannelOpened(channel, Client::Channel(channel));
  Client client(services);
  const NodeId closed = client.Session(true);
  client.Close(closed);
  const NodeId tokens[] = {NodeId{}, client.Session(true), client.Session(false), closed};

  // Each request: its session and channel, its service, the length of the rest of its body,
  // its timeout hint, the rest.
  for (std::size_t at = 0; at + 4 <= size;) {
    const std::uint8_t who = data[at];
    const std::uint8_t service = data[at + 1];
    const std::size_t length = std::min<std::size_t>(data[at + 2] | std::size_t{data[at + 3]} << 8, size - at - 4);
    at += 4;
    RequestHeader header;
    header.authenticationToken = tokens[who & 3];
    header.requestHandle = who;
    header.timeoutHint = (who >> 4) * 500u;
    const std::uint32_t channel = 1 + ((who >> 2) & 3) % 3;
    const std::uint32_t type = service < kServiceCount ? kServiceTypes[service] : 300u + service * 3u;
    client.Send(channel, type, header, data + at, length);
    at += length;
    services.Poll();
    services.TakeReplies();
    services.ExpireSessions();
  }
  return 0;
}
