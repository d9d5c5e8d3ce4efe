#include "drivers/protocols/s7/s7_messages.h"

#include "platform/bytes/byte_reader.h"

namespace nx::protocols::s7 {
namespace {

constexpr std::size_t kJobHeaderBytes = 10;
constexpr std::size_t kAckHeaderBytes = 12;
constexpr std::size_t kItemBytes = 12;
constexpr std::uint8_t kItemSpecification = 0x12;
constexpr std::uint8_t kItemAddressLength = 0x0A;
constexpr std::uint8_t kSyntaxAny = 0x10;
constexpr std::size_t kSetupParameterBytes = 8;

void PutBig16(Frame& frame, std::size_t value) {
  frame.push_back(static_cast<std::uint8_t>(value >> 8));
  frame.push_back(static_cast<std::uint8_t>(value));
}

Frame JobHeader(std::uint16_t pduReference, std::size_t parameterBytes, std::size_t dataBytes) {
  Frame message{kProtocolId, kJob, 0x00, 0x00};
  PutBig16(message, pduReference);
  PutBig16(message, parameterBytes);
  PutBig16(message, dataBytes);
  return message;
}

void PutItem(Frame& message, const ItemAddress& item) {
  message.insert(message.end(), {kItemSpecification, kItemAddressLength, kSyntaxAny, item.transportSize});
  PutBig16(message, item.count);
  PutBig16(message, item.dataBlock);
  message.push_back(item.area);
  message.push_back(static_cast<std::uint8_t>(item.address >> 16));
  message.push_back(static_cast<std::uint8_t>(item.address >> 8));
  message.push_back(static_cast<std::uint8_t>(item.address));
}

bool LengthCountsBits(std::uint8_t transportSize) {
  return transportSize == kDataBit || transportSize == kDataBytes || transportSize == 0x05;
}

}  // namespace

Frame SetupCommunication(std::uint16_t pduReference) {
  Frame message = JobHeader(pduReference, kSetupParameterBytes, 0);
  message.insert(message.end(), {kFunctionSetup, 0x00, 0x00, 0x01, 0x00, 0x01});
  PutBig16(message, kPduSize);
  return DataPacket(message);
}

Frame ReadVarMessage(std::uint16_t pduReference, std::span<const ItemAddress> items) {
  Frame message = JobHeader(pduReference, 2 + kItemBytes * items.size(), 0);
  message.push_back(kFunctionRead);
  message.push_back(static_cast<std::uint8_t>(items.size()));
  for (const ItemAddress& item : items) PutItem(message, item);
  return message;
}

Frame ReadVarJob(std::uint16_t pduReference, std::span<const ItemAddress> items) {
  return DataPacket(ReadVarMessage(pduReference, items));
}

Frame WriteVarMessage(std::uint16_t pduReference, std::span<const WriteItem> items) {
  Frame data;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const WriteItem& item = items[i];
    data.push_back(0x00);
    data.push_back(item.dataTransportSize);
    PutBig16(data, item.lengthField);
    data.insert(data.end(), item.value.begin(), item.value.end());
    if (item.value.size() % 2 != 0 && i + 1 < items.size()) data.push_back(0x00);
  }
  Frame message = JobHeader(pduReference, 2 + kItemBytes * items.size(), data.size());
  message.push_back(kFunctionWrite);
  message.push_back(static_cast<std::uint8_t>(items.size()));
  for (const WriteItem& item : items) PutItem(message, item.address);
  message.insert(message.end(), data.begin(), data.end());
  return message;
}

Frame WriteVarJob(std::uint16_t pduReference, std::span<const WriteItem> items) {
  return DataPacket(WriteVarMessage(pduReference, items));
}

JobReply CheckJobReply(std::span<const std::uint8_t> packet, std::uint16_t sourceReference, std::uint16_t pduReference,
                       std::uint8_t function, std::size_t itemCount) {
  JobReply reply;
  if (const std::optional<std::uint8_t> cause = ErrorTpduCause(packet, sourceReference)) {
    reply.verdict = ReplyVerdict::Refused;
    reply.transportCause = *cause;
    return reply;
  }
  const std::optional<std::size_t> length = TpktLength(packet);
  if (!length || *length != packet.size() || packet[4] != 2 || packet[5] != kTpduData) return reply;
  if ((packet[6] & kLastDataUnit) == 0) {
    reply.verdict = ReplyVerdict::Ignore;
    return reply;
  }
  bytes::ByteReader r(packet.subspan(kDataHeaderBytes));
  std::uint8_t protocol = 0;
  std::uint8_t type = 0;
  std::uint16_t redundancy = 0;
  std::uint16_t reference = 0;
  std::uint16_t parameterBytes = 0;
  std::uint16_t dataBytes = 0;
  if (!r.u8(protocol) || protocol != kProtocolId || !r.u8(type) || type != kAckData || !r.u16be(redundancy) ||
      !r.u16be(reference)) {
    return reply;
  }
  if (reference < pduReference) {
    reply.verdict = ReplyVerdict::Ignore;
    return reply;
  }
  if (reference > pduReference) {
    reply.verdict = ReplyVerdict::LaterReference;
    return reply;
  }
  if (!r.u16be(parameterBytes) || !r.u16be(dataBytes) || !r.u8(reply.errorClass) || !r.u8(reply.errorCode)) {
    return reply;
  }
  if (reply.errorClass != 0 || reply.errorCode != 0) {
    reply.verdict = ReplyVerdict::ProtocolError;
    return reply;
  }
  bytes::ByteReader parameters = r.take(parameterBytes);
  bytes::ByteReader data = r.take(dataBytes);
  std::uint8_t answered = 0;
  std::uint8_t items = 0;
  if (!parameters || !data || !r.empty() || !parameters.u8(answered) || answered != function) return reply;
  if (function == kFunctionSetup) {
    if (parameterBytes != kSetupParameterBytes || dataBytes != 0) return reply;
  } else if (parameterBytes != 2 || !parameters.u8(items) || items != itemCount) {
    return reply;
  }
  const std::size_t dataAt = kDataHeaderBytes + kAckHeaderBytes + parameterBytes;
  reply.parameters = packet.subspan(kDataHeaderBytes + kAckHeaderBytes, parameterBytes);
  reply.data = packet.subspan(dataAt, dataBytes);
  reply.verdict = ReplyVerdict::Good;
  return reply;
}

std::vector<ItemResult> ReadItems(std::span<const std::uint8_t> data, std::size_t count) {
  std::vector<ItemResult> results(count);
  bytes::ByteReader r(data);
  for (std::size_t i = 0; i < count; ++i) {
    ItemResult& result = results[i];
    std::uint8_t transportSize = 0;
    std::uint16_t length = 0;
    if (!r.u8(result.returnCode)) break;
    if (result.returnCode != kItemSuccess) {
      // A failed item's header: its transport size and length, with no data behind them.
      result.outcome = ItemOutcome::AccessError;
      if (!r.skip(3)) break;
      continue;
    }
    if (!r.u8(transportSize) || !r.u16be(length)) break;
    if (transportSize == 0) {
      result.outcome = ItemOutcome::AccessError;
      continue;
    }
    const std::size_t bytes = LengthCountsBits(transportSize) ? (length + 7u) / 8u : length;
    const std::size_t at = r.position();
    if (!r.skip(bytes)) break;
    result.outcome = ItemOutcome::Good;
    result.value = data.subspan(at, bytes);
    if (bytes % 2 != 0 && i + 1 < count && !r.skip(1)) break;
  }
  return results;
}

std::vector<ItemResult> WriteResults(std::span<const std::uint8_t> data, std::size_t count) {
  std::vector<ItemResult> results(count);
  for (std::size_t i = 0; i < count && i < data.size(); ++i) {
    results[i].returnCode = data[i];
    results[i].outcome = data[i] == kItemSuccess ? ItemOutcome::Good : ItemOutcome::AccessError;
  }
  return results;
}

}  // namespace nx::protocols::s7
