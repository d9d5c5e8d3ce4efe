// The serial slave's request assembler fed byte by byte, as a port delivers, behind a set of
// units the first input byte chooses (which units are served, where 32-bit values live). Every
// request it hands over must be shaped as its function says, fit the buffer, name a unit that
// is served (or the broadcast unit with a write), and carry the CRC it is reported with.
#include <cstddef>
#include <cstdint>

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/rtu_request_assembler.h"
#include "drivers/protocols/modbus/tests/fuzz/fuzz_input.h"

using namespace nx::modbus;
using fuzzing::Require;

namespace {

class ChosenUnits final : public SlaveUnits {
 public:
  explicit ChosenUnits(std::uint8_t choice) : m_choice(choice) {}
  bool Serves(std::uint8_t unit) const override { return (unit & 0x0F) == (m_choice & 0x0F); }
  ValueWidth SingleWriteWidth(std::uint8_t unit, std::uint16_t start) const override {
    if ((m_choice & 0x10) == 0 || start <= 5000 || start >= 6000) return ValueWidth::Narrow;
    if (unit == kBroadcastUnit) return ValueWidth::Either;
    return (m_choice & 0x20) ? ValueWidth::Wide : ValueWidth::Narrow;
  }

 private:
  std::uint8_t m_choice;
};

void CheckShape(const RtuRequestAssembler& assembler, const ChosenUnits& units) {
  const auto frame = assembler.Frame();
  Require(frame.size() >= 6 && frame.size() <= RtuRequestAssembler::kCapacity);
  const std::uint8_t unit = frame[0];
  const std::uint8_t function = frame[1];
  Require(unit == kBroadcastUnit || units.Serves(unit));
  Require(function >= 1 && function <= 24);
  if (function == fc::kWriteMultipleCoils || function == fc::kWriteMultipleRegisters) {
    Require(frame.size() == 7u + frame[6]);
  } else if (assembler.WideValue()) {
    Require(function == fc::kWriteSingleRegister && frame.size() == 8);
  } else {
    Require(frame.size() == 6);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const ChosenUnits units(data[0]);
  RtuRequestAssembler assembler(units);
  for (std::size_t i = 1; i < size; ++i) {
    const RtuRequestAssembler::Result result = assembler.Feed(data[i]);
    if (result == RtuRequestAssembler::Result::Pending) continue;
    CheckShape(assembler, units);
    Require((Crc16(assembler.Frame()) == assembler.ReceivedCrc()) == (result == RtuRequestAssembler::Result::Request));
    if (data[i] == 0xFF && (i & 1)) assembler.Reset();  // a gap in the line, now and then
  }
  return 0;
}
