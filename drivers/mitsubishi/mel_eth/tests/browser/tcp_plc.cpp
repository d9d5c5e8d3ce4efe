// A simulated Q-series PLC on loopback TCP for the browser test: prints "port: N", holds
// D100 = 1234, prints "D101=<value>" each time a write changes D101 and "clock set" each time
// SM210 is turned on (the last write of a clock synchronisation). Runs until it is stopped.
#include <chrono>
#include <cstdio>
#include <thread>

#include "drivers/mitsubishi/tests/sim/melsec/mc_plc.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

int main() {
  constexpr std::uint8_t kD = 0xA8;
  constexpr std::uint8_t kSM = 0x91;
  constexpr std::uint32_t kClockSet = 210;
  nx::sim::McPlc plc;
  plc.SetWord(kD, 100, 1234);
  nx::sim::Simulator simulator(plc);
  nx::sim::TcpServer server(simulator, nx::net::kLoopbackAddress, 0);
  std::printf("port: %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  std::uint16_t lastWord = 0;
  bool lastClockSet = false;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint16_t word = plc.Word(kD, 101);
    if (word != lastWord) {
      std::printf("D101=%u\n", word);
      std::fflush(stdout);
      lastWord = word;
    }
    const bool clockSet = plc.Bit(kSM, kClockSet);
    if (clockSet && !lastClockSet) {
      std::printf("clock set\n");
      std::fflush(stdout);
    }
    lastClockSet = clockSet;
  }
}
