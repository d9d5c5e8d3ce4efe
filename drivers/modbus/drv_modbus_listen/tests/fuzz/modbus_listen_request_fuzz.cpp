// The slave's master side as the port feeds it: bytes through the request assembler, each
// whole request answered from a device image. The first input byte chooses the model, the
// device's unit and how many addresses its image holds. Every answer must be a PDU that fits
// a reply frame and names the request's function (with the exception flag and a code 1 to 3
// when refused), and the image must never be read or written outside its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/modbus/drv_modbus_listen/slave_answer.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_request_assembler.h"

using namespace nx::modbus;
using nx::modbus_listen::CModbusSlaveImage;

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

class OneUnit final : public SlaveUnits {
 public:
  OneUnit(std::uint8_t unit, bool danielsEnron) : m_unit(unit), m_danielsEnron(danielsEnron) {}
  bool Serves(std::uint8_t unit) const override { return unit == m_unit; }
  ValueWidth SingleWriteWidth(std::uint8_t unit, std::uint16_t start) const override {
    nx::modbus_listen::WideRange range;
    if (!m_danielsEnron || !nx::modbus_listen::InWideRange(start, range)) return ValueWidth::Narrow;
    return unit == kBroadcastUnit ? ValueWidth::Either : ValueWidth::Wide;
  }

 private:
  std::uint8_t m_unit;
  bool m_danielsEnron;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool danielsEnron = (data[0] & 0x80) != 0;
  const std::uint8_t unit = static_cast<std::uint8_t>(1 + (data[0] & 0x03));
  constexpr DWORD kSizes[] = {9999, 20000, 65536, 10};
  CModbusSlaveImage image;
  image.Resize(kSizes[(data[0] >> 2) & 0x03]);
  const OneUnit units(unit, danielsEnron);
  RtuRequestAssembler assembler(units);
  for (std::size_t i = 1; i < size; ++i) {
    if (assembler.Feed(data[i]) != RtuRequestAssembler::Result::Request) continue;
    const std::span<const std::uint8_t> pdu = assembler.Pdu();
    ReplyPdu reply{};
    const std::size_t length =
        nx::modbus_listen::AnswerRequest({.pdu = pdu, .wideValue = assembler.WideValue()}, image, danielsEnron, reply);
    Require(length >= 2 && length <= kMaxPduLength);
    if (reply[0] == (pdu[0] | kExceptionFlag)) {
      Require(length == 2 && reply[1] >= exception::kIllegalFunction && reply[1] <= exception::kIllegalDataValue);
    } else {
      Require(reply[0] == pdu[0]);
    }
  }
  return 0;
}
