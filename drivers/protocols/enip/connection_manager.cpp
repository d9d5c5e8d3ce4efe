#include "drivers/protocols/enip/connection_manager.h"

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::enip {
namespace {

constexpr std::uint8_t kConnectionManagerPath[] = {0x20, 0x06, 0x24, 0x01};
constexpr std::uint8_t kUnconnectedSendPriority = 0x07;
constexpr std::uint8_t kUnconnectedSendTicks = 0xE9;

void AppendManagerService(bytes::ByteWriter& writer, std::uint8_t service) {
  writer.u8(service);
  writer.u8(sizeof kConnectionManagerPath / 2);
  writer.bytes(kConnectionManagerPath, sizeof kConnectionManagerPath);
}

std::uint8_t PathWords(std::size_t bytes) { return static_cast<std::uint8_t>(bytes / 2); }

void AppendTriple(bytes::ByteWriter& writer, const ConnectionTriple& triple) {
  writer.u16le(triple.serial);
  writer.u16le(triple.vendorId);
  writer.u32le(triple.originatorSerial);
}

bool ReadTriple(bytes::ByteReader& reader, ConnectionTriple& triple) {
  return reader.u16le(triple.serial) && reader.u16le(triple.vendorId) && reader.u32le(triple.originatorSerial);
}

}  // namespace

std::uint32_t OriginatorToTargetId(std::uint16_t connectionNumber) { return 0x80000000u | connectionNumber; }

std::uint32_t TargetToOriginatorId(std::uint16_t connectionNumber) {
  return 0x80FE0000u | static_cast<std::uint16_t>(connectionNumber - 1);
}

std::vector<std::uint8_t> BuildForwardOpen(const ForwardOpenRequest& request) {
  std::vector<std::uint8_t> out;
  bytes::ByteWriter writer(out);
  AppendManagerService(writer, kServiceForwardOpen);
  writer.u8(request.priorityTick);
  writer.u8(request.timeoutTicks);
  writer.u32le(OriginatorToTargetId(request.triple.serial));
  writer.u32le(TargetToOriginatorId(request.triple.serial));
  AppendTriple(writer, request.triple);
  writer.u8(request.timeoutMultiplier);
  for (int i = 0; i < 3; ++i) writer.u8(0);
  for (int direction = 0; direction < 2; ++direction) {
    writer.u32le(request.rpiUs);
    writer.u16le(request.connectionParameters);
  }
  writer.u8(request.transportTrigger);
  writer.u8(PathWords(request.connectionPath.size()));
  writer.bytes(request.connectionPath.data(), request.connectionPath.size());
  return out;
}

std::vector<std::uint8_t> BuildForwardClose(const ForwardCloseRequest& request) {
  std::vector<std::uint8_t> out;
  bytes::ByteWriter writer(out);
  AppendManagerService(writer, kServiceForwardClose);
  writer.u8(request.priorityTick);
  writer.u8(request.timeoutTicks);
  AppendTriple(writer, request.triple);
  writer.u8(PathWords(request.connectionPath.size()));
  writer.u8(0);
  writer.bytes(request.connectionPath.data(), request.connectionPath.size());
  return out;
}

std::vector<std::uint8_t> ConnectionPath(std::span<const std::uint8_t> route, std::uint8_t classId,
                                         std::uint8_t instance, bool connectionPoint) {
  std::vector<std::uint8_t> path(route.begin(), route.end());
  path.insert(path.end(), {0x20, classId, 0x24, instance});
  if (connectionPoint) path.insert(path.end(), {0x2C, 0x01});
  return path;
}

std::vector<std::uint8_t> BuildUnconnectedSend(std::span<const std::uint8_t> embedded,
                                               std::span<const std::uint8_t> route) {
  std::vector<std::uint8_t> out;
  bytes::ByteWriter writer(out);
  AppendManagerService(writer, kServiceUnconnectedSend);
  writer.u8(kUnconnectedSendPriority);
  writer.u8(kUnconnectedSendTicks);
  writer.u16le(static_cast<std::uint16_t>(embedded.size()));
  writer.bytes(embedded.data(), embedded.size());
  if (embedded.size() % 2 != 0) writer.u8(0);
  writer.u8(PathWords(route.size()));
  writer.u8(0);
  writer.bytes(route.data(), route.size());
  return out;
}

bool DecodeForwardOpenReply(std::span<const std::uint8_t> data, ForwardOpenReply& out) {
  bytes::ByteReader reader(data);
  ForwardOpenReply reply;
  if (!reader.u32le(reply.originatorToTargetId) || !reader.u32le(reply.targetToOriginatorId) ||
      !ReadTriple(reader, reply.triple)) {
    return false;
  }
  out = reply;
  return true;
}

bool DecodeForwardCloseReply(std::span<const std::uint8_t> data, ConnectionTriple& out) {
  bytes::ByteReader reader(data);
  ConnectionTriple triple;
  if (!ReadTriple(reader, triple)) return false;
  out = triple;
  return true;
}

bool DecodeConnectionRequest(std::span<const std::uint8_t> request, ConnectionRequest& out) {
  bytes::ByteReader reader(request);
  ConnectionRequest decoded;
  std::uint8_t pathWords = 0;
  if (!reader.u8(decoded.service) || !reader.u8(pathWords) || !reader.skip(2u * pathWords) || !reader.skip(2)) {
    return false;
  }
  if (decoded.service == kServiceForwardOpen) {
    if (!reader.u32le(decoded.originatorToTargetId) || !reader.u32le(decoded.targetToOriginatorId) ||
        !ReadTriple(reader, decoded.triple) || !reader.skip(4 + 2 * 6 + 1)) {
      return false;
    }
  } else if (decoded.service == kServiceForwardClose) {
    if (!ReadTriple(reader, decoded.triple)) return false;
  } else {
    return false;
  }
  std::uint8_t connectionWords = 0;
  if (!reader.u8(connectionWords)) return false;
  if (decoded.service == kServiceForwardClose && !reader.skip(1)) return false;
  if (reader.remaining() < 2u * connectionWords) return false;
  decoded.connectionPath = request.subspan(reader.position(), 2u * connectionWords);
  out = decoded;
  return true;
}

bool DecodeUnconnectedSend(std::span<const std::uint8_t> request, UnconnectedSendRequest& out) {
  bytes::ByteReader reader(request);
  std::uint16_t size = 0;
  if (!reader.skip(2) || !reader.u16le(size) || reader.remaining() < size) return false;
  const std::size_t embeddedAt = reader.position();
  reader.skip(size);
  if (size % 2 != 0 && !reader.skip(1)) return false;
  std::uint8_t routeWords = 0;
  if (!reader.u8(routeWords) || !reader.skip(1) || reader.remaining() < 2u * routeWords) return false;
  out.embedded = request.subspan(embeddedAt, size);
  out.route = request.subspan(reader.position(), 2u * routeWords);
  return true;
}

}  // namespace nx::enip
