#include "drivers/protocols/enip/encapsulation.h"

#include "platform/bytes/byte_writer.h"

namespace nx::enip {

std::string_view EncapErrorName(EncapError error) {
  switch (error) {
    case EncapError::Ok:
      return "ok";
    case EncapError::Short:
      return "frame shorter than its header states";
    case EncapError::LengthMismatch:
      return "frame longer than its header states";
    case EncapError::BodyTooLong:
      return "body longer than 65535 bytes";
  }
  return "unknown encapsulation error";
}

void AppendEncapHeader(std::vector<std::uint8_t>& out, const EncapHeader& header) {
  bytes::ByteWriter writer(out);
  writer.u16le(header.command);
  writer.u16le(header.length);
  writer.u32le(header.session);
  writer.u32le(header.status);
  writer.u64le(header.context);
  writer.u32le(header.options);
}

EncapError EncodeEncapFrame(std::vector<std::uint8_t>& out, EncapHeader header,
                            std::span<const std::uint8_t> body) {
  if (body.size() > kEncapMaxBody) return EncapError::BodyTooLong;
  header.length = static_cast<std::uint16_t>(body.size());
  AppendEncapHeader(out, header);
  out.insert(out.end(), body.begin(), body.end());
  return EncapError::Ok;
}

bool ReadEncapHeader(bytes::ByteReader& reader, EncapHeader& header) {
  if (reader.remaining() < kEncapHeaderSize) return false;
  EncapHeader read;
  const bool ok = reader.u16le(read.command) && reader.u16le(read.length) &&
                  reader.u32le(read.session) && reader.u32le(read.status) &&
                  reader.u64le(read.context) && reader.u32le(read.options);
  if (ok) header = read;
  return ok;
}

EncapError DecodeEncapFrame(std::span<const std::uint8_t> frame, EncapFrame& out) {
  bytes::ByteReader reader(frame);
  EncapHeader header;
  if (!ReadEncapHeader(reader, header)) return EncapError::Short;
  if (reader.remaining() < header.length) return EncapError::Short;
  if (reader.remaining() > header.length) return EncapError::LengthMismatch;
  out.header = header;
  out.body = frame.subspan(kEncapHeaderSize);
  return EncapError::Ok;
}

std::vector<std::uint8_t> BuildRegisterSession(std::uint64_t context) {
  std::vector<std::uint8_t> body;
  bytes::ByteWriter writer(body);
  writer.u16le(kEncapProtocolVersion);
  writer.u16le(0);
  std::vector<std::uint8_t> frame;
  EncapHeader header;
  header.command = static_cast<std::uint16_t>(EncapCommand::RegisterSession);
  header.context = context;
  EncodeEncapFrame(frame, header, body);
  return frame;
}

std::vector<std::uint8_t> BuildUnRegisterSession(std::uint32_t session) {
  std::vector<std::uint8_t> frame;
  EncapHeader header;
  header.command = static_cast<std::uint16_t>(EncapCommand::UnRegisterSession);
  header.session = session;
  AppendEncapHeader(frame, header);
  return frame;
}

bool DecodeRegisterSessionData(std::span<const std::uint8_t> body, RegisterSessionData& out) {
  if (body.size() != 4) return false;
  bytes::ByteReader reader(body);
  return reader.u16le(out.version) && reader.u16le(out.options);
}

}  // namespace nx::enip
