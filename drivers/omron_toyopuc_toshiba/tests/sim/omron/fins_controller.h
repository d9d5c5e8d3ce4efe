// An Omron controller on tests/sim answering FINS commands as they come in UDP datagrams and on
// a bare TCP stream: memory area read and write (words, 32-bit index registers, bits of word
// areas a byte a bit, the byte-wide status areas), the multiple memory area read of several
// items (each its area code and its word, bit or flag), forced set/reset and the change to
// MONITOR mode. Memory is kept per word-area code; the bit codes of an area (the CS family's
// 0x30, 0x02, ... and the C and CV families' own) reach its words. Each area has the elements
// of the largest model that has it: a read or write of an area code that names none is
// answered with end code 0x11/0x01, one that starts outside the area (or a bit number past 15)
// 0x11/0x03, one that runs past its end 0x11/0x04. On a bare TCP stream a multiple read is
// taken as one item (nothing tells its length there).
// In RUN mode every write is answered with end code 0x22/0x06 until a change to MONITOR mode.
//
// On TCP it also speaks FINS/TCP, told by "FINS" at the start of what comes: the node address
// exchange (a client asking for node 0 is given kAutoClientNode; one asking for the
// controller's own node is refused with error 0x24) and FINS frames in their header, answered
// in theirs. A frame from a source node never given out gets no answer: the controller would
// route its response elsewhere.
//
// Its own faults (FaultKind::OwnFault's `custom`): kEndCodeFault answers with the main end
// code `value` (sub code 0) and no data; kToNoOneFault first sends the response with its
// destination node 0xFF and its data zeroed, then the response.
//
//   sim::FinsController controller;
//   controller.SetWord(0x82, 100, 1234);  // D100
//   sim::Simulator simulator(controller);
//   sim::UdpServer server(simulator);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class FinsController final : public Codec {
 public:
  static constexpr int kEndCodeFault = 70;
  static constexpr int kToNoOneFault = 71;
  static constexpr std::uint8_t kAutoClientNode = 0xEF;

  void SetWord(std::uint8_t area, std::uint32_t element, std::uint16_t value);
  std::uint16_t Word(std::uint8_t area, std::uint32_t element) const;
  // The byte-wide status areas (timer and counter flags).
  void SetStatus(std::uint8_t area, std::uint32_t element, bool on);
  bool Status(std::uint8_t area, std::uint32_t element) const;
  // Each command received adds one to the word at `element` of `area` (a fault case's counter).
  void CountRequestsIn(std::uint8_t area, std::uint32_t element);
  void SetRunMode(bool run);
  bool RunMode() const;
  // Every command received, in order.
  std::vector<std::uint16_t> Commands() const;
  // The controller's own FINS/TCP node (1 unless set).
  void SetNode(std::uint8_t node);
  // The FINS/TCP client nodes given out.
  std::set<std::uint8_t> ClientNodes() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool BreakCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  // The response's end code and data, under the lock.
  struct Outcome {
    std::uint8_t main = 0;
    std::uint8_t sub = 0;
    Bytes data;
  };
  static Outcome Refused(std::uint8_t main, std::uint8_t sub);
  // The refusal of `count` elements from `element` on (of a bit area: bits from `bit` on) that
  // are not all in the area, or of a bit number that names no bit.
  static std::optional<Outcome> Outside(std::uint8_t area, std::uint32_t element, std::uint8_t bit,
                                        std::uint32_t count);
  Frames AnswerFinsTcp(std::span<const std::uint8_t> request);
  // The response to one FINS command, under the lock.
  Bytes Respond(std::span<const std::uint8_t> request);
  Outcome Serve(std::uint16_t command, std::span<const std::uint8_t> parameters);
  // `count` elements from `element` on; of a bit area, `count` bits from bit `bit` of it on.
  Outcome Read(std::uint8_t area, std::uint32_t element, std::uint8_t bit, std::uint32_t count) const;
  // The multiple memory area read: an item is an area code, an element and a bit number.
  Outcome ReadItems(std::span<const std::uint8_t> items) const;
  Outcome Write(std::uint8_t area, std::uint32_t element, std::uint8_t bit, std::uint32_t count,
                std::span<const std::uint8_t> data);

  mutable std::mutex m_mutex;
  std::map<std::pair<std::uint8_t, std::uint32_t>, std::uint16_t> m_words;
  std::map<std::pair<std::uint8_t, std::uint32_t>, bool> m_status;
  std::vector<std::uint16_t> m_commands;
  std::optional<std::pair<std::uint8_t, std::uint32_t>> m_counter;
  bool m_run = false;
  std::uint8_t m_node = 1;
  std::set<std::uint8_t> m_clientNodes;
};

// The response to a FINS command with the end codes and data given.
Bytes FinsResponseTo(std::span<const std::uint8_t> request, std::uint8_t main, std::uint8_t sub,
                     std::span<const std::uint8_t> data);

}  // namespace nx::sim
