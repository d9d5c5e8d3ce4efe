// An FX PLC on its programming port, on tests/sim: the byte-addressed memory of one of the five
// controllers the port serves, read ('0') and written ('1') by byte address and forced ON ('7')
// and OFF ('8') bit by bit, in the short form of FX, FX0 and FX0N (four-digit addresses) or the
// extended form of FX2N and FX3U ('E' first, five-digit addresses, the file registers from
// 60000h). A bit's force address names the bit of its byte in the memory's bit image: byte =
// force address / 8 (from 8000h on FX3U). A request in the other form, with a bad sum or
// outside the memory gets NAK.
//
// Its own faults (FaultKind::OwnFault's `custom`): kNakFault answers NAK; kLongAnswerFault puts
// one data character too many in a read answer, its sum agreeing; kChatterFault answers a NAK
// followed by `value` bytes of noise (spread out with FaultKind::ByteByByte).
//
//   sim::FxProgramPortPlc plc(sim::FxProgramPortPlc::Model::FX3U);
//   plc.SetWord(0x4000 + 2 * 100, 1234);  // D100
//   sim::Simulator simulator(plc);
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class FxProgramPortPlc final : public Codec {
 public:
  enum class Model : std::uint8_t { FX, FX0, FX0N, FX2N, FX3U };
  static constexpr int kNakFault = 81;
  static constexpr int kLongAnswerFault = 82;
  static constexpr int kChatterFault = 83;
  // The file registers' place in the extended form's addresses.
  static constexpr std::uint32_t kFileRegisters = 0x60000;

  explicit FxProgramPortPlc(Model model);

  void SetByte(std::uint32_t address, std::uint8_t value);
  std::uint8_t Byte(std::uint32_t address) const;
  // 16-bit values, low byte first.
  void SetWord(std::uint32_t address, std::uint16_t value);
  std::uint16_t Word(std::uint32_t address) const;
  // A bit by its force address.
  bool Forced(std::uint16_t forceAddress) const;
  // The word that holds the count of requests served (read as the count so far).
  void CountRequestsAt(std::uint32_t address);
  // Every request received, whole, in order.
  std::vector<Bytes> Requests() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, Bytes& frame) const override;

 private:
  std::optional<Bytes> Serve(std::span<const std::uint8_t> request);
  std::uint32_t BitByte(std::uint16_t forceAddress) const;

  const bool m_extended;
  const std::uint32_t m_bitImage;  // the byte of force address 0
  mutable std::mutex m_mutex;
  std::vector<std::uint8_t> m_memory;
  std::vector<Bytes> m_requests;
  std::optional<std::uint32_t> m_counter;
  std::uint16_t m_served = 0;
};

}  // namespace nx::sim
