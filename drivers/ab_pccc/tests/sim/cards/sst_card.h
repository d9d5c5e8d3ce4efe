// A virtual SST interface card (5136-SD-ISA, 5136-SD-PCI): 16 KB of dual-port memory in two
// pages, the one the module is loaded into and the one it shares with the PC once it runs,
// chosen by the low bits of I/O port 1; the module load's check bytes and answer; and the
// running module's request and reply records with their state bytes, going on and off line.
// Requests go to a responder that returns the PCCC reply message (from CMD on), or nothing.
//
// The card runs no real module: it starts a module whose first bytes, as they arrive in its
// memory, are the placeholder marker (kImageMagic and 'S'). Memory and ports are atomic
// bytes; Step() runs one emulator pass, Start() runs passes on a thread of its own.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/ab_pccc/tests/sim/cards/emulator_thread.h"

namespace nx::sim {

namespace sst {
inline constexpr std::size_t kMemoryBytes = 16384;
inline constexpr std::size_t kPorts = 8;
inline constexpr std::size_t kReplyOffset = 0;
inline constexpr std::size_t kReplyState = 2;
inline constexpr std::size_t kRequestOffset = 4;
inline constexpr std::size_t kRequestState = 6;
inline constexpr std::size_t kStation = 7;
inline constexpr std::size_t kInterrupt = 8;
inline constexpr std::size_t kModuleState = 34;
inline constexpr std::size_t kStartBits = 35;
inline constexpr std::uint8_t kReady = 4;
inline constexpr std::uint8_t kPost = 0x10;
inline constexpr std::uint8_t kOffline = 28;
inline constexpr std::uint8_t kOnline = 12;
inline constexpr std::uint8_t kReplyWaiting = 8;
inline constexpr std::size_t kRequestRecord = 0x100;
inline constexpr std::size_t kReplyRecord = 0x800;
}  // namespace sst

struct SstCardScript {
  bool badPort = false;         // the module page does not keep what is written
  int notReflectedAt = -1;      // the module byte at this offset reads back changed
  bool noAnswer = false;        // the module never answers its start
  bool executionError = false;  // the module answers its start with 1
  bool mailboxBusy = false;     // a posted request is never taken
};

class VirtualSstCard {
 public:
  using Responder = std::function<std::optional<std::vector<std::uint8_t>>(std::uint8_t destination,
                                                                           std::span<const std::uint8_t> message)>;

  explicit VirtualSstCard(SstCardScript script, Responder responder = {});
  ~VirtualSstCard();
  VirtualSstCard(const VirtualSstCard&) = delete;
  VirtualSstCard& operator=(const VirtualSstCard&) = delete;

  // The page port 1 selects.
  std::uint8_t Read(std::size_t offset) const;
  void Write(std::size_t offset, std::uint8_t value);
  std::uint8_t ReadPort(int space, std::size_t offset) const;
  void WritePort(int space, std::size_t offset, std::uint8_t value);
  // The shared page, whatever port 1 selects.
  std::uint8_t Shared(std::size_t offset) const { return offset < sst::kMemoryBytes ? m_shared[offset].load() : 0; }
  void SetShared(std::size_t offset, std::uint8_t value) {
    if (offset < sst::kMemoryBytes) m_shared[offset].store(value);
  }

  void Step();
  void Start();
  void Stop();

  bool TakeInterrupt() { return m_interrupt.exchange(false); }
  bool Running() const { return m_running.load(); }
  bool Online() const { return m_online.load(); }
  std::size_t RequestsTaken() const { return m_requestsTaken.load(); }
  // The I/O space the last port access used.
  int LastSpace() const { return m_lastSpace.load(); }

 private:
  bool SharedSelected() const { return (m_ports[1].load() & 3) != 0; }
  void StartModule();
  void TakeRequest();

  std::array<std::atomic<std::uint8_t>, sst::kMemoryBytes> m_module{};
  std::array<std::atomic<std::uint8_t>, sst::kMemoryBytes> m_shared{};
  std::array<std::atomic<std::uint8_t>, sst::kPorts> m_ports{};
  SstCardScript m_script;
  Responder m_responder;
  std::atomic<bool> m_resetAsked{false};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_online{false};
  std::atomic<bool> m_interrupt{false};
  std::atomic<std::size_t> m_requestsTaken{0};
  std::atomic<int> m_lastSpace{-1};
  std::mutex m_stepLock;
  EmulatorThread m_thread;
};

}  // namespace nx::sim
