// An Ethernet base controller on tests/sim, one UDP datagram a request, with the modules of the
// test in its base (bases 0-3 of an "H4"). It answers in format 0 or 1 as set: identify, the
// base definition (each module's description), the watchdog set-up (two replies), reads of the
// whole I/O image, output writes (carried into the modules' output blocks, answered with the
// image), module status and the items of serial ports; a module without image blocks (or
// status) is left out of those.
// Heartbeats get no reply; they are counted. A status word set for a function goes into its
// replies until changed. A request that does not parse gets no answer.
//
// Its own fault (FaultKind::OwnFault's `custom`): kShortImageFault leaves the image's last
// `value` bytes out of an image reply (length and CRC fixed).
//
//   sim::EbcBase base(sim::EbcBase::Model::H2, 0);
//   base.AddModule({.slot = 1, .description = {...}, .blocks = {{3, {0x01, 0x00}}}});
//   sim::Simulator simulator(base);
//   sim::UdpServer server(simulator, TestLoopbackAddress());
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

struct EbcSimModule {
  std::uint16_t base = 0;
  std::uint16_t slot = 0;
  Bytes description = {};                     // the base definition's module identification block
  std::map<std::uint8_t, Bytes> blocks = {};  // the I/O blocks by data kind, in the image
  Bytes status = {};                          // the module status block; empty: none
};

// A serial port of the base controller (port 0) or of a communication module: its eight
// configuration bytes and queue counts as the driver reads them, the bytes waiting to be
// read as DATAIN (each chunk one reply), what DATAOUT sent and the flushes asked for.
struct EbcSimPort {
  std::array<std::uint8_t, 8> config = {};
  std::uint16_t txLeft = 0;
  std::deque<Bytes> received = {};
  Bytes sent = {};
  int rxFlushes = 0;
  int txFlushes = 0;
};

class EbcBase final : public Codec {
 public:
  enum class Model : std::uint8_t { H2, H4, TerminatorIo };
  static constexpr int kShortImageFault = 60;

  EbcBase(Model model, int format);

  // The serial port numbered `number`, made on first use.
  EbcSimPort Port(std::uint8_t number) const;
  void SetPort(std::uint8_t number, EbcSimPort port);
  // Replies to DATAIN reads count `missing` bytes more than they carry.
  void SetDataInShortBy(std::size_t missing);
  // Replaces the modules (a swapped module list).
  void SetModules(std::vector<EbcSimModule> modules);
  void AddModule(EbcSimModule module);
  void SetFormat(int format);
  // The status word of the replies to `function` (0x06, 0x07, 0x0C, 0x17, 0x23).
  void SetStatusWord(std::uint8_t function, std::uint16_t status);
  Bytes Block(std::uint16_t base, std::uint16_t slot, std::uint8_t kind) const;
  void SetBlock(std::uint16_t base, std::uint16_t slot, std::uint8_t kind, Bytes bytes);
  std::size_t Heartbeats() const;
  // The link watchdog's time-out the last set-up asked for (0: off).
  std::uint32_t WatchdogMs() const;
  // The functions of the requests received, in order (heartbeats included).
  std::vector<std::uint8_t> Functions() const;
  // The I/O image stream as a read gets it now.
  Bytes Image() const;

  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  Bytes Stream(int use) const;
  Frames AnswerSerial(std::uint16_t sequence, std::span<const std::uint8_t> data, std::uint16_t status);
  Bytes ImageLocked() const;
  bool WriteOutputs(std::span<const std::uint8_t> block);
  EbcSimModule* Find(std::uint16_t base, std::uint16_t slot);
  Bytes WithMarker(Bytes data) const;

  mutable std::mutex m_mutex;
  Model m_model;
  int m_format;
  std::vector<EbcSimModule> m_modules;
  std::map<std::uint8_t, std::uint16_t> m_status;
  std::vector<std::uint8_t> m_functions;
  std::size_t m_heartbeats = 0;
  std::uint32_t m_watchdogMs = 0;
  std::map<std::uint8_t, EbcSimPort> m_ports;
  std::size_t m_dataInShortBy = 0;
};

}  // namespace nx::sim
