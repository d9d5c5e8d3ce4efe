#include "drivers/protocols/modbus/pdu.h"

#include <algorithm>
#include <cassert>

#include "platform/bytes/byte_order.h"

namespace nx::modbus {
namespace {

// Lays out one PDU field by field in a fixed buffer. The builders check their limits first, so
// every PDU fits.
class PduBuilder {
 public:
  explicit PduBuilder(std::uint8_t function) { u8(function); }

  PduBuilder& u8(std::uint8_t v) {
    assert(m_length < m_bytes.size());
    m_bytes[m_length++] = v;
    return *this;
  }
  PduBuilder& u16(std::uint16_t v) {
    assert(m_length + 2 <= m_bytes.size());
    bytes::StoreUnsigned<bytes::ByteOrder::Big>(v, m_bytes.data() + m_length);
    m_length += 2;
    return *this;
  }
  PduBuilder& bytes(std::span<const std::uint8_t> data) {
    assert(m_length + data.size() <= m_bytes.size());
    std::copy(data.begin(), data.end(), m_bytes.begin() + m_length);
    m_length += data.size();
    return *this;
  }

  Request Build(const Expectation& expectation) const { return Request({m_bytes.data(), m_length}, expectation); }
  // The reply repeats every byte after the function code so far.
  Request BuildEcho() const { return Build({.shape = ReplyShape::Echo, .echoLength = m_length - 1}); }

 private:
  std::array<std::uint8_t, kMaxPduLength> m_bytes{};
  std::size_t m_length = 0;
};

Expectation Counted(std::size_t byteCount) { return {.shape = ReplyShape::Counted, .byteCount = byteCount}; }

// Multiple writes: the reply repeats the address and the quantity.
constexpr std::size_t kAddressAndQuantityEcho = 4;

}  // namespace

Request::Request(std::span<const std::uint8_t> pdu, const Expectation& expectation)
    : expect(expectation), m_length(std::min(pdu.size(), kMaxPduLength)) {
  assert(!pdu.empty() && pdu.size() <= kMaxPduLength);
  std::copy_n(pdu.begin(), m_length, m_bytes.begin());
}

std::optional<Request> ReadBits(std::uint8_t function, std::uint16_t address, std::uint16_t quantity) {
  if (quantity < 1 || quantity > kMaxReadBits) return std::nullopt;
  return PduBuilder(function).u16(address).u16(quantity).Build(Counted(PackedBitBytes(quantity)));
}

std::optional<Request> ReadRegisters(std::uint8_t function, std::uint16_t address, std::uint16_t quantity,
                                     std::size_t registerBytes) {
  const std::size_t dataBytes = std::size_t{quantity} * registerBytes;
  if (quantity < 1 || registerBytes < 1 || dataBytes > kMaxReadDataBytes) return std::nullopt;
  return PduBuilder(function).u16(address).u16(quantity).Build(Counted(dataBytes));
}

Request WriteSingleCoil(std::uint16_t address, bool on) {
  return PduBuilder(fc::kWriteSingleCoil).u16(address).u16(on ? kCoilOn : kCoilOff).BuildEcho();
}

Request WriteSingleRegister(std::uint16_t address, std::uint16_t value) {
  return PduBuilder(fc::kWriteSingleRegister).u16(address).u16(value).BuildEcho();
}

std::optional<Request> WriteMultipleCoils(std::uint16_t address, std::span<const std::uint8_t> coils) {
  if (coils.empty() || coils.size() > kMaxWriteBits) return std::nullopt;
  std::array<std::uint8_t, PackedBitBytes(kMaxWriteBits)> packed{};
  for (std::size_t i = 0; i < coils.size(); ++i) {
    if (coils[i] != 0) packed[i / 8] = static_cast<std::uint8_t>(packed[i / 8] | (1u << (i % 8)));
  }
  const std::size_t byteCount = PackedBitBytes(coils.size());
  return PduBuilder(fc::kWriteMultipleCoils)
      .u16(address)
      .u16(static_cast<std::uint16_t>(coils.size()))
      .u8(static_cast<std::uint8_t>(byteCount))
      .bytes({packed.data(), byteCount})
      .Build({.shape = ReplyShape::Echo, .echoLength = kAddressAndQuantityEcho});
}

std::optional<Request> WriteRegisters(std::uint8_t function, std::uint16_t address, std::span<const std::uint8_t> data,
                                      std::size_t registerBytes) {
  if (data.empty() || registerBytes < 1 || data.size() % registerBytes != 0 || data.size() > kMaxWriteDataBytes) {
    return std::nullopt;
  }
  return PduBuilder(function)
      .u16(address)
      .u16(static_cast<std::uint16_t>(data.size() / registerBytes))
      .u8(static_cast<std::uint8_t>(data.size()))
      .bytes(data)
      .Build({.shape = ReplyShape::Echo, .echoLength = kAddressAndQuantityEcho});
}

Request MaskWriteRegister(std::uint16_t address, std::uint16_t andMask, std::uint16_t orMask) {
  return PduBuilder(fc::kMaskWriteRegister).u16(address).u16(andMask).u16(orMask).BuildEcho();
}

std::optional<Request> ReadWriteRegisters(std::uint16_t readAddress, std::uint16_t readQuantity,
                                          std::uint16_t writeAddress, std::span<const std::uint8_t> writeData) {
  const std::size_t writeQuantity = writeData.size() / kRegisterBytes;
  if (readQuantity < 1 || readQuantity > kMaxReadWriteReadRegisters || writeQuantity < 1 ||
      writeQuantity > kMaxReadWriteWriteRegisters || writeData.size() % kRegisterBytes != 0) {
    return std::nullopt;
  }
  return PduBuilder(fc::kReadWriteMultipleRegisters)
      .u16(readAddress)
      .u16(readQuantity)
      .u16(writeAddress)
      .u16(static_cast<std::uint16_t>(writeQuantity))
      .u8(static_cast<std::uint8_t>(writeData.size()))
      .bytes(writeData)
      .Build(Counted(kRegisterBytes * readQuantity));
}

std::optional<Request> Diagnostics(std::uint16_t subFunction, std::span<const std::uint8_t> data) {
  // Function code and sub-function take three of the PDU's bytes.
  if (data.size() > kMaxPduLength - 3) return std::nullopt;
  return PduBuilder(fc::kDiagnostics).u16(subFunction).bytes(data).BuildEcho();
}

}  // namespace nx::modbus
