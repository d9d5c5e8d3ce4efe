/*
 * Turns one request PDU into a reply PDU, reading or changing the device's memory image on the
 * way. AnswerRequest first refuses functions outside the served list, then echoes diagnostics,
 * then offers the request to the 32-bit path if the device is "Daniels/Enron", and leaves the rest
 * to the protocol library. The 32-bit path picks the range from the start address and lets
 * WideAnswer check and carry out the request. An empty optional from that path means "not mine",
 * while a refused 32-bit request still yields a finished exception reply.
 */
#include "drivers/modbus/drv_modbus_listen/slave_answer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "drivers/protocols/modbus/pdu.h"
#include "platform/bytes/byte_reader.h"

namespace nx::modbus_listen {
namespace {

namespace fc = nx::modbus::fc;
namespace exception = nx::modbus::exception;

// The standard requests as the protocol library serves them; a single-coil value is taken by
// its bytes (0xFF first sets, a zero second byte clears).
constexpr nx::modbus::ServerLimits kLimits{.coilValueByBytes = true};

// The functions a slave device serves.
constexpr std::array<std::uint8_t, 9> kServedFunctions = {
    fc::kReadCoils,          fc::kReadDiscreteInputs, fc::kReadHoldingRegisters,
    fc::kReadInputRegisters, fc::kWriteSingleCoil,    fc::kWriteSingleRegister,
    fc::kDiagnostics,        fc::kWriteMultipleCoils, fc::kWriteMultipleRegisters};

bool Served(std::uint8_t function) {
  return std::find(kServedFunctions.begin(), kServedFunctions.end(), function) != kServedFunctions.end();
}

// Copies no more than the reply buffer holds, so an overlong request is cut and not written past
// the end.
std::size_t Echo(std::span<const std::uint8_t> pdu, nx::modbus::ReplyPdu& reply) {
  const std::size_t length = std::min(pdu.size(), reply.size());
  std::copy_n(pdu.begin(), length, reply.begin());
  return length;
}

// High byte first: 0x12345678 is stored as 12 34 56 78. The caller makes sure that four bytes fit
// at this position.
void PutU32(nx::modbus::ReplyPdu& reply, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) reply[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Reads and writes of a 32-bit range: 0 once the reply is written, else the exception code.
class WideAnswer {
 public:
  // Keeps references to the image and the reply and a view of the request, so all three must
  // outlive the object. The length stays 0 until a method succeeds.
  WideAnswer(std::span<const std::uint8_t> pdu, CModbusSlaveImage& image, WideRange range, nx::modbus::ReplyPdu& reply)
      : m_pdu(pdu), m_image(image), m_range(range), m_reply(reply) {}

  // The count is tested before the addresses, so a request wrong in both gets the data value
  // exception. With 62 values the reply takes 2 + 248 = 250 bytes; a 63rd would make 254, over the
  // 253 a Modbus PDU may have.
  std::uint8_t Read(std::uint16_t start, std::uint16_t count) {
    if (count == 0 || count > kMaxWideReadValues) return exception::kIllegalDataValue;
    if (!Inside(start, count)) return exception::kIllegalDataAddress;
    m_reply[0] = fc::kReadHoldingRegisters;
    m_reply[1] = static_cast<std::uint8_t>(4 * count);
    for (std::uint16_t i = 0; i < count; ++i) PutU32(m_reply, 2 + 4 * i, m_image.WideValue(m_range, start + i));
    m_length = 2 + 4u * count;
    return 0;
  }

  // A single write: a 32-bit value is stored, a 16-bit one changes nothing; the request is
  // echoed either way.
  std::uint8_t WriteSingle(std::uint16_t start, nx::bytes::ByteReader values, bool wide) {
    if (!Inside(start, 1)) return exception::kIllegalDataAddress;
    std::uint32_t value = 0;
    if (wide) {
      // The value is read completely before the image is touched, so a request too short for 32
      // bits changes nothing.
      if (!values.u32be(value)) return exception::kIllegalDataValue;
      m_image.SetWideValue(m_range, start, value);
      m_image.MarkWritten(Area::HoldingRegisters, start, 1);
    }
    m_length = Echo(m_pdu, m_reply);
    return 0;
  }

  std::uint8_t WriteMultiple(std::uint16_t start, std::uint16_t count, nx::bytes::ByteReader values) {
    if (count == 0 || count > kMaxWideWriteValues) return exception::kIllegalDataValue;
    if (!Inside(start, count)) return exception::kIllegalDataAddress;
    std::uint8_t byteCount = 0;
    // The announced byte count must match both the value count and the bytes really left: 3 values
    // need a count of 12 followed by exactly 12 bytes.
    if (!values.u8(byteCount) || byteCount != 4 * count || values.remaining() != byteCount) {
      return exception::kIllegalDataValue;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
      std::uint32_t value = 0;
      // The result needs no test here, because the length check above guarantees four bytes for
      // each value.
      values.u32be(value);
      m_image.SetWideValue(m_range, start + i, value);
    }
    m_image.MarkWritten(Area::HoldingRegisters, start, count);
    // The reply to a multiple write is the start of the request: function (1 byte), start address
    // (2) and count (2).
    std::copy_n(m_pdu.begin(), 5, m_reply.begin());
    m_length = 5;
    return 0;
  }

  std::size_t Length() const { return m_length; }

 private:
  // The end is exclusive, so a request that finishes exactly at the limit passes. The lower bound
  // needs no test, as the range was chosen from the start address.
  bool Inside(std::uint16_t start, std::uint16_t count) const {
    const std::uint32_t end = std::uint32_t{start} + count;
    return end <= m_image.Size() && end <= WideRangeEnd(m_range);
  }

  std::span<const std::uint8_t> m_pdu;
  CModbusSlaveImage& m_image;
  WideRange m_range;
  nx::modbus::ReplyPdu& m_reply;
  std::size_t m_length = 0;
};

// A request in a 32-bit range of a "Daniels/Enron" device; nothing for any other request.
std::optional<std::size_t> AnswerWide(const SlaveRequest& request, CModbusSlaveImage& image,
                                      nx::modbus::ReplyPdu& reply) {
  // The reader moves on with each field. After function and start it stands at the count or the
  // value, which is where the WideAnswer methods expect it.
  nx::bytes::ByteReader fields(request.pdu);
  std::uint8_t function = 0;
  std::uint16_t start = 0, count = 0;
  if (!fields.u8(function) || !fields.u16be(start)) return std::nullopt;
  WideRange range;
  if (!InWideRange(start, range)) return std::nullopt;
  WideAnswer answer(request.pdu, image, range, reply);
  std::uint8_t code = 0;
  switch (function) {
    case fc::kReadHoldingRegisters:
      // A read of the wrong length is not answered here; it goes on to the protocol library like
      // any other request.
      if (!fields.u16be(count) || fields.remaining() != 0) return std::nullopt;
      code = answer.Read(start, count);
      break;
    case fc::kWriteSingleRegister:
      code = answer.WriteSingle(start, fields, request.wideValue);
      break;
    case fc::kWriteMultipleRegisters:
      if (!fields.u16be(count)) return std::nullopt;
      code = answer.WriteMultiple(start, count, fields);
      break;
    // Other functions, such as coil reads, can carry a start address with the same number, but the
    // 32-bit ranges apply to holding registers alone.
    default:
      return std::nullopt;
  }
  if (code != 0) return nx::modbus::WriteExceptionReply(function, code, reply);
  return answer.Length();
}

}  // namespace

std::size_t AnswerRequest(const SlaveRequest& request, CModbusSlaveImage& image, bool danielsEnron,
                          nx::modbus::ReplyPdu& reply) {
  // Without a function code there is nothing to answer or refuse; length 0 means that no reply was
  // written.
  if (request.pdu.empty()) return 0;
  const std::uint8_t function = request.pdu[0];
  if (!Served(function)) return nx::modbus::WriteExceptionReply(function, exception::kIllegalFunction, reply);
  if (function == fc::kDiagnostics) return Echo(request.pdu, reply);
  if (danielsEnron) {
    if (const std::optional<std::size_t> length = AnswerWide(request, image, reply)) return *length;
  }
  // A 32-bit value outside a 32-bit range: the register takes its first two bytes.
  const std::span<const std::uint8_t> pdu =
      request.wideValue && request.pdu.size() > 5 ? request.pdu.first(5) : request.pdu;
  std::size_t length = nx::modbus::Serve(pdu, image, reply, kLimits);
  // Length 5 tells a successful write from a 2-byte exception reply. The library saw the shortened
  // request, so its echo is replaced by the full one: function, address and 4 value bytes, 7 in
  // all.
  if (function == fc::kWriteSingleRegister && length == 5 && request.wideValue) length = Echo(request.pdu, reply);
  return length;
}

}  // namespace nx::modbus_listen
