// The UA TCP message decoder and secure channel: the input is the byte stream of one
// connection, fed in pieces whose sizes the input's first byte chooses, with the services
// behind it. Small limits make every limit reachable.
#include <cstddef>
#include <cstdint>

#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/tests/fuzz/ua_fuzz_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  nx::ua::ServerConfig config = nx::ua::fuzz::SmallLimits();
  config.endpoints.push_back(
      {"opc.tcp://localhost:4840",
       {{"http://opcfoundation.org/UA/SecurityPolicy#None", nx::ua::MessageSecurityMode::None}}});
  nx::ua::fuzz::FuzzClock clock;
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
