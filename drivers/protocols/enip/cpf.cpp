#include "drivers/protocols/enip/cpf.h"

#include "platform/bytes/byte_writer.h"

namespace nx::enip {
namespace {

constexpr std::uint16_t Code(CpfItemType type) { return static_cast<std::uint16_t>(type); }

// An empty frame when the body is too long for the 16-bit length (so is every item in it).
std::vector<std::uint8_t> Frame(EncapCommand command, std::uint32_t session,
                                std::uint64_t context, std::span<const std::uint8_t> body) {
  EncapHeader header;
  header.command = static_cast<std::uint16_t>(command);
  header.session = session;
  header.context = context;
  std::vector<std::uint8_t> frame;
  frame.reserve(kEncapHeaderSize + body.size());
  if (EncodeEncapFrame(frame, header, body) != EncapError::Ok) return {};
  return frame;
}

}  // namespace

const CpfItem* CpfPacket::Find(CpfItemType type) const {
  for (const CpfItem& item : items) {
    if (item.type == Code(type)) return &item;
  }
  return nullptr;
}

std::string_view CpfErrorName(CpfError error) {
  switch (error) {
    case CpfError::Ok:
      return "ok";
    case CpfError::Short:
      return "packet ends inside an item";
    case CpfError::TooManyItems:
      return "too many packet items";
    case CpfError::TrailingBytes:
      return "bytes after the last packet item";
    case CpfError::MissingItem:
      return "address or data item missing";
    case CpfError::BadItemLength:
      return "address or data item of the wrong length";
  }
  return "unknown packet error";
}

void AppendCpf(std::vector<std::uint8_t>& out, std::uint16_t timeout,
               std::span<const CpfItem> items) {
  bytes::ByteWriter writer(out);
  writer.u32le(0);
  writer.u16le(timeout);
  writer.u16le(static_cast<std::uint16_t>(items.size()));
  for (const CpfItem& item : items) {
    writer.u16le(item.type);
    writer.u16le(static_cast<std::uint16_t>(item.data.size()));
    writer.bytes(item.data.data(), item.data.size());
  }
}

CpfError DecodeCpf(std::span<const std::uint8_t> body, CpfPacket& out) {
  bytes::ByteReader reader(body);
  CpfPacket packet;
  std::uint16_t count = 0;
  if (!reader.u32le(packet.interfaceHandle) || !reader.u16le(packet.timeout) ||
      !reader.u16le(count)) {
    return CpfError::Short;
  }
  if (count > kCpfMaxItems) return CpfError::TooManyItems;
  packet.items.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    CpfItem item;
    std::uint16_t length = 0;
    if (!reader.u16le(item.type) || !reader.u16le(length)) return CpfError::Short;
    if (reader.remaining() < length) return CpfError::Short;
    item.data = body.subspan(reader.position(), length);
    reader.skip(length);
    packet.items.push_back(item);
  }
  if (!reader.empty()) return CpfError::TrailingBytes;
  out = std::move(packet);
  return CpfError::Ok;
}

void AppendUnconnectedCpf(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> cip) {
  const CpfItem items[] = {{Code(CpfItemType::NullAddress), {}},
                           {Code(CpfItemType::UnconnectedData), cip}};
  AppendCpf(out, 0, items);
}

void AppendConnectedCpf(std::vector<std::uint8_t>& out, std::uint32_t connectionId,
                        std::uint16_t sequence, std::span<const std::uint8_t> cip) {
  std::vector<std::uint8_t> address;
  bytes::ByteWriter(address).u32le(connectionId);
  std::vector<std::uint8_t> data;
  data.reserve(2 + cip.size());
  bytes::ByteWriter(data).u16le(sequence);
  data.insert(data.end(), cip.begin(), cip.end());
  const CpfItem items[] = {{Code(CpfItemType::ConnectedAddress), address},
                           {Code(CpfItemType::ConnectedData), data}};
  AppendCpf(out, 0, items);
}

CpfError UnconnectedMessage(const CpfPacket& packet, std::span<const std::uint8_t>& cip) {
  const CpfItem* data = packet.Find(CpfItemType::UnconnectedData);
  if (data == nullptr) return CpfError::MissingItem;
  cip = data->data;
  return CpfError::Ok;
}

CpfError ConnectedMessageOf(const CpfPacket& packet, ConnectedMessage& out) {
  const CpfItem* address = packet.Find(CpfItemType::ConnectedAddress);
  const CpfItem* data = packet.Find(CpfItemType::ConnectedData);
  if (address == nullptr || data == nullptr) return CpfError::MissingItem;
  bytes::ByteReader addressReader(address->data);
  bytes::ByteReader dataReader(data->data);
  ConnectedMessage message;
  if (address->data.size() != 4 || !addressReader.u32le(message.connectionId) ||
      !dataReader.u16le(message.sequence)) {
    return CpfError::BadItemLength;
  }
  message.cip = data->data.subspan(2);
  out = message;
  return CpfError::Ok;
}

std::vector<std::uint8_t> BuildSendRRData(std::uint32_t session, std::uint64_t context,
                                          std::span<const std::uint8_t> cip) {
  std::vector<std::uint8_t> body;
  AppendUnconnectedCpf(body, cip);
  return Frame(EncapCommand::SendRRData, session, context, body);
}

std::vector<std::uint8_t> BuildSendUnitData(std::uint32_t session, std::uint32_t connectionId,
                                            std::uint16_t sequence,
                                            std::span<const std::uint8_t> cip) {
  std::vector<std::uint8_t> body;
  AppendConnectedCpf(body, connectionId, sequence, cip);
  return Frame(EncapCommand::SendUnitData, session, 0, body);
}

}  // namespace nx::enip
