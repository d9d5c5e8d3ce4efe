// A Yaskawa controller that speaks the Memobus functions, on tests/sim behind the Modbus Plus
// stand-ins' master paths (which carry each command as a Modbus TCP request): coils (0),
// inputs (1), the D coils and the relays Y, Q, X, P and M, input registers (3), holding
// registers (4) and the registers of areas 7 and R, each of 65536 entries and zero at first.
// It answers the functions 1 to 6, 15 and 16, the D coil and register functions 18 to 31 and
// the relay functions 33 and 34 (read and write by sub-area; X, P and M are not written);
// anything else gets exception 1, a range past an area's end exception 2. The fault plan's
// own fault is an exception reply of the fault's code (MbapCodec). Global data is the mailbox
// stand-in's own (MbplusStandInGlobalData).
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "tests/sim/modbus/mbap_sim.h"

namespace nx::memobus_plus::test {

enum class Bits : std::uint8_t { Coils, Inputs, D, Y, Q, X, P, M, kCount };
enum class Words : std::uint8_t { Input, Holding, Seven, R, kCount };

class MemobusSlave final : public nx::modbus::test::MbapCodec {
 public:
  static constexpr std::size_t kEntries = 65536;

  MemobusSlave();

  nx::sim::Frames Answer(std::span<const std::uint8_t> request) override;

  void SetBit(Bits area, std::uint32_t number, bool on);
  bool Bit(Bits area, std::uint32_t number);
  void SetWord(Words area, std::uint32_t number, std::uint16_t value);
  std::uint16_t Word(Words area, std::uint32_t number);
  // The request PDUs served (from their function code), oldest first.
  std::vector<std::vector<std::uint8_t>> Requests();
  // From now on the word counts the requests served, before each is answered.
  void CountRequestsIn(Words area, std::uint32_t number);

 private:
  // The reply PDU to `pdu`.
  std::vector<std::uint8_t> Serve(std::span<const std::uint8_t> pdu);

  std::mutex m_mutex;
  std::array<std::vector<std::uint8_t>, static_cast<std::size_t>(Bits::kCount)> m_bits;
  std::array<std::vector<std::uint16_t>, static_cast<std::size_t>(Words::kCount)> m_words;
  std::vector<std::vector<std::uint8_t>> m_requests;
  std::optional<std::pair<Words, std::uint32_t>> m_counter;
};

}  // namespace nx::memobus_plus::test
