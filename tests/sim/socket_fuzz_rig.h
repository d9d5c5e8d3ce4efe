// A receive path that a thread of the driver's own reads from a socket (a kit link on its event
// loop, a driver's worker) fuzzed deterministically: the rig is the device, a loopback TCP
// listener or UDP socket that the driver's link talks to, and each input is played as a run of
// commands, each a head byte (the command in its top two bits, a count in the others) and its
// bytes:
//   0: the next `count` bytes arrive as one receive would bring them (one segment, one
//      datagram); the rig waits until the receive path has taken them (`taken`), so that no two
//      arrivals merge;
//   1: the tick moves on by `tickStepMs` x `count` (time-outs, quiet gaps) and the receiver is
//      told (`nudge`);
//   2: the target's own action with `count` (a request sent);
//   3: the device hangs up (TCP: the connection closes, the next connect is accepted; UDP: an
//      empty datagram arrives).
// After every command `settle` waits until the receiver has handled what came. The rig reads
// and drops what the driver sends; it checks nothing else: whatever arrives, the driver must
// neither crash nor read out of bounds. The tick source is simulated for the rig's life, so
// that no time-out fires unless an input moves the tick.
//
//   nx::sim::SocketReceiveRig& Rig() {
//     static auto* const rig = new nx::sim::SocketReceiveRig({.protocol = net::Protocol::Tcp}, Hooks());
//     return *rig;
//   }
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) { Rig().Play(d, n); return 0; }
//
// Header only, like fuzz_rig.h: fuzz builds have the platform but not the simulator library.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/bytes/byte_reader.h"
#include "platform/net/socket.h"
#include "platform/net/socket_errors.h"
#include "platform/win/clock.h"

namespace nx::sim {

class SocketReceiveRig {
 public:
  struct Options {
    net::Protocol protocol = net::Protocol::Tcp;
    DWORD tickStepMs = 5;
    DWORD startTick = 1000;
    // The longest the rig waits for the receive path to take what arrived, ms of real time.
    unsigned takeBoundMs = 200;
  };
  struct Hooks {
    std::function<void(SocketReceiveRig& rig, unsigned count)> action;
    // Bytes the receive path has taken in all (its diagnostics copies, say).
    std::function<std::size_t()> taken;
    // Whether the receive path has a socket open at all: bytes sent to one it closed are
    // never taken (a datagram socket hears no refusal from a port that was closed).
    std::function<bool()> receiving;
    std::function<void()> nudge;
    std::function<void()> settle;
    // For a receive path that the rig's own thread drives: one step of it, which takes what
    // arrived (waiting a short while at most); without it the rig looks at `taken` every 50 µs
    // while the driver's thread takes the bytes.
    std::function<void()> drive = {};
  };

  // Opens the device's socket on loopback; traps when it cannot, since no input could then
  // reach the driver.
  SocketReceiveRig(const Options& options, Hooks hooks)
      : m_options(options), m_hooks(std::move(hooks)), m_tick(options.startTick), m_scopedTick(m_tick) {
    if (net::Socket::Create(options.protocol, m_socket) != 0 || m_socket.Bind({net::kLoopbackAddress, 0}) != 0 ||
        (options.protocol == net::Protocol::Tcp && m_socket.Listen(4) != 0) ||
        m_socket.LocalEndpoint(m_endpoint) != 0 || m_socket.SetNonBlocking(true) != 0) {
      __builtin_trap();
    }
  }

  // Where the driver's link goes.
  net::Endpoint Endpoint() const { return m_endpoint; }
  win::SimulatedTick& Tick() { return m_tick; }

  void Play(const std::uint8_t* data, std::size_t size) {
    bytes::ByteReader input(data, size);
    std::uint8_t head;
    while (input.u8(head)) {
      const unsigned count = head & 0x3Fu;
      Catch();
      switch (head >> 6) {
        case 0: {
          std::vector<std::uint8_t> bytes(std::min<std::size_t>(count, input.remaining()));
          for (std::uint8_t& byte : bytes) input.u8(byte);
          Deliver(bytes);
          break;
        }
        case 1:
          m_tick.Advance(count * m_options.tickStepMs);
          if (m_hooks.nudge) m_hooks.nudge();
          break;
        case 2:
          if (m_hooks.action) m_hooks.action(*this, count);
          break;
        default:
          HangUp();
          break;
      }
      if (m_hooks.settle) m_hooks.settle();
    }
  }

 private:
  bool Tcp() const { return m_options.protocol == net::Protocol::Tcp; }

  // Reads and drops what the driver sent; takes its next connection when the last is gone.
  void Catch() {
    std::uint8_t discard[512];
    std::size_t received = 0;
    if (!Tcp()) {
      net::Endpoint from;
      int error = 0;
      while ((error = m_socket.ReceiveFrom(discard, sizeof discard, received, from)) == 0) m_sender = from;
      // A refused datagram: the driver's socket is gone until it sends again.
      if (error != WSAEWOULDBLOCK) m_sender = {};
      return;
    }
    // The driver's link has one connection at a time: the newest is the live one. Each
    // arrival goes out at once: with Nagle's algorithm a segment behind one not yet
    // acknowledged would wait for the driver's delayed acknowledgement (40 ms).
    for (net::Socket newer; m_socket.Accept(newer, nullptr, net::Timeout::zero(), nullptr) == 0;) {
      newer.SetOption(net::SocketOption::NoDelay, 1);
      m_connection = std::move(newer);
    }
    while (m_connection.IsOpen()) {
      const int error = m_connection.Receive(discard, sizeof discard, received, net::ReceiveMode::NoWait);
      if (error == WSAEWOULDBLOCK) break;
      if (error != 0 || received == 0) m_connection.Close();
    }
  }

  void Deliver(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return;
    const std::size_t before = m_hooks.taken ? m_hooks.taken() : 0;
    std::size_t sent = 0;
    if (Tcp()) {
      if (!m_connection.IsOpen() || m_connection.Send(bytes.data(), bytes.size(), sent, net::SendMode::NoWait) != 0) {
        return;
      }
    } else if (m_sender.port == 0 || m_socket.SendTo(m_sender, bytes.data(), bytes.size(), sent) != 0) {
      return;
    }
    if (!m_hooks.taken) return;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_options.takeBoundMs);
    while (m_hooks.taken() < before + sent && std::chrono::steady_clock::now() < bound) {
      // The driver may have closed the connection, and the bytes with it.
      Catch();
      if (Tcp() ? !m_connection.IsOpen() : m_sender.port == 0) return;
      if (m_hooks.receiving && !m_hooks.receiving()) return;
      if (m_hooks.drive) {
        m_hooks.drive();
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    }
  }

  void HangUp() {
    if (Tcp()) {
      m_connection.Close();
      return;
    }
    std::size_t sent = 0;
    if (m_sender.port != 0) m_socket.SendTo(m_sender, nullptr, 0, sent);
  }

  const Options m_options;
  const Hooks m_hooks;
  win::SimulatedTick m_tick;
  win::ScopedTickSource m_scopedTick;
  net::Socket m_socket;
  net::Endpoint m_endpoint;
  net::Socket m_connection;
  net::Endpoint m_sender;
};

}  // namespace nx::sim
