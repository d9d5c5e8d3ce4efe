// Bytes from a serial line fed one by one to the Host Link and peripheral-port response
// assemblers, each listening for what the input's first bytes choose: no crash, no read past
// what came, and a whole response's data never longer than asked (Host Link) or than its
// length byte allows (Toolbus).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/omron/hostlink_fins.h"
#include "drivers/protocols/omron/toolbus_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::omron;
  if (size < 2) return 0;
  const std::size_t dataCharacters = static_cast<std::size_t>(data[0]) * 4;
  HostLinkResponseAssembler hostLink;
  hostLink.Listen(dataCharacters);
  ToolbusResponseAssembler toolbus;
  toolbus.Listen((data[1] & 1) != 0);
  for (std::size_t i = 2; i < size; ++i) {
    if (hostLink.Take(data[i]) == HostLinkResponseAssembler::Feed::Whole) {
      if (hostLink.Data().size() > dataCharacters) std::abort();
      FinsBytes bytes;
      HexToBytes(hostLink.Data(), bytes);
      hostLink.Listen(dataCharacters);
    }
    if (toolbus.Take(data[i]) == ToolbusResponseAssembler::Feed::Whole) {
      if (toolbus.Data().size() > 255) std::abort();
      toolbus.Listen((data[1] & 1) != 0);
    }
  }
  return 0;
}
