// The Ethernet module endpoint's receive path as its socket drives it: the kit's datagram client
// on its event loop, talking to the rig's UDP socket on loopback, while the input plays the
// module's datagrams (acknowledges, responses, anything else), time passing and reads or bit
// writes submitted (tests/sim/socket_fuzz_rig.h).
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "drivers/adkoyo/ecom/endpoint.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/protocols/koyo/ecom_frames.h"
#include "tests/sim/socket_fuzz_rig.h"

namespace {

using nx::ecom::EcomEndpoint;
using nx::ecom::EcomExchange;

struct Endpoint {
  Endpoint() {
    if (!loop.Start()) __builtin_trap();
  }
  nx::kit::EventLoop loop;
  std::atomic<std::size_t> taken{0};
  std::atomic<bool> busy{false};
  EcomEndpoint endpoint{loop,
                        {.done = [this](const nx::ecom::EcomOutcome&) { busy = false; },
                         .received = [this](std::span<const std::uint8_t> datagram) { taken += datagram.size(); }}};
};

Endpoint& TheEndpoint() {
  static auto* const endpoint = new Endpoint;
  return *endpoint;
}

// A read of `count` words from V2000, or, for an odd count, a bit write.
EcomExchange ExchangeFor(unsigned count) {
  if (count % 2 != 0) {
    return {.build = [](std::uint16_t sequence) { return nx::koyo::EcomBitWrite(sequence, true, 0x0105); },
            .attempts = 2,
            .timeoutMs = 50};
  }
  const std::size_t bytes = 2 * (1 + count % 32);
  return {.build = [bytes](std::uint16_t sequence) { return nx::koyo::EcomRead(sequence, 02001, bytes); },
          .readBytes = bytes,
          .attempts = 2,
          .timeoutMs = 50};
}

nx::sim::SocketReceiveRig& Rig() {
  static auto* const rig = new nx::sim::SocketReceiveRig({.protocol = nx::net::Protocol::Udp},
                                                         {.action =
                                                              [](nx::sim::SocketReceiveRig&, unsigned count) {
                                                                Endpoint& e = TheEndpoint();
                                                                if (e.busy.exchange(true)) return;
                                                                if (!e.endpoint.Submit(ExchangeFor(count)))
                                                                  e.busy = false;
                                                              },
                                                          .taken = [] { return TheEndpoint().taken.load(); },
                                                          .receiving = [] { return TheEndpoint().busy.load(); },
                                                          .nudge = [] { TheEndpoint().loop.Nudge(); },
                                                          .settle = [] { TheEndpoint().loop.RunAndWait([] {}); }});
  return *rig;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nx::sim::SocketReceiveRig& rig = Rig();
  TheEndpoint().endpoint.Reconfigure({.remote = rig.Endpoint()}, 1000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Rig().Play(data, size);
  return 0;
}
