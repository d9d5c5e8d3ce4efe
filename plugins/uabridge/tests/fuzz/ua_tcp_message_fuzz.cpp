// The UA TCP message decoder and secure channel: the input is the byte stream of one
// connection, fed in pieces whose sizes the input's first byte chooses, with the services
// behind it. Small limits make every limit reachable.
#include <cstddef>
#include <cstdint>

#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/server/ua_services.h"

namespace {

class FuzzClock final : public nx::ua::UaClock {
 public:
  std::uint64_t SteadyMs() override { return now += 7; }
  nx::ua::DateTime Now() override { return 132000000000000000LL; }
  std::uint64_t now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  nx::ua::ServerConfig config;
  config.connection.receiveBufferSize = 8192;
  config.connection.sendBufferSize = 8192;
  config.connection.maxMessageSize = 65536;
  config.connection.decode.maxAlloc = 1 << 20;
  config.connection.decode.maxArrayLength = 1000;
  config.maxSessionCount = 4;
  config.endpoints.push_back(
      {"opc.tcp://localhost:4840",
       {{"http://opcfoundation.org/UA/SecurityPolicy#None", nx::ua::MessageSecurityMode::None}}});
  FuzzClock clock;
  // Zero for every random number: the session tokens are then all-zero Guids, which the
  // seeds carry, so the services behind an activated session are reached.
  nx::ua::UaServices services(config, clock, {}, [] { return 0u; });
  nx::ua::UaConnection connection(1, config.connection, services, clock);
  const std::size_t piece = data[0] == 0 ? size : data[0];
  for (std::size_t at = 1; at < size && !connection.IsClosed(); at += piece) {
    const std::size_t count = std::min(piece, size - at);
    connection.Receive({data + at, count});
    connection.Tick();
    services.ExpireSessions();
    connection.Output().clear();
  }
  return 0;
}
