#include "drivers/protocols/ge/srtp_frames.h"

#include <algorithm>

#include "drivers/protocols/ge/srtp_header.h"

namespace nx::protocols::ge {
namespace {

// Message codes of byte 30 and service codes of the memory requests.
constexpr std::uint8_t kCodeStartUp = 0x01;
constexpr std::uint8_t kCodeRead = 0x06;
constexpr std::uint8_t kCodeInlineWrite = 0x08;
constexpr std::uint8_t kCodeWrite = 0x09;
constexpr std::uint8_t kCodeProgramRead = 0x0C;
constexpr std::uint8_t kCodeBlockRead = 0x0E;
constexpr std::uint8_t kCodeNamedWrite = 0x0F;

constexpr std::uint8_t kServiceStartUp = 0x4F;
constexpr std::uint8_t kServiceRead = 0x04;
constexpr std::uint8_t kServiceProgramRead = 0x05;
constexpr std::uint8_t kServiceWrite = 0x07;
constexpr std::uint8_t kServiceBlockRead = 0x06;
constexpr std::uint8_t kServiceProgramWrite = 0x08;
constexpr std::uint8_t kServiceBlockWrite = 0x09;

constexpr std::uint8_t kInHeader = 0xD4;
constexpr std::uint8_t kDataFollows = 0x94;

void PutRange(std::span<std::uint8_t> frame, std::size_t at, std::uint16_t start, std::uint16_t length) {
  PutSrtpWord(frame, at, start);
  PutSrtpWord(frame, at + 2, length);
}

void Append(SrtpFrame& frame, std::span<const std::uint8_t> bytes) {
  frame.insert(frame.end(), bytes.begin(), bytes.end());
}

}  // namespace

SrtpHeader BuildSrtpHello() { return SrtpHeader{}; }

SrtpHeader BuildSrtpStartUp(std::uint8_t type) {
  SrtpHeader h = SrtpShortHeader(kCodeStartUp, kServiceStartUp, 0x01);
  h[0] = type;
  h[2] = 0x01;
  return h;
}

bool IsSrtpHelloReply(std::span<const std::uint8_t> frame) {
  return frame.size() >= kSrtpHeaderBytes && frame[0] == 0x01;
}

bool IsSrtpStartUpReply(std::span<const std::uint8_t> frame) {
  return frame.size() >= kSrtpHeaderBytes && frame[0] == 0x03;
}

void SetSrtpSequence(std::span<std::uint8_t> frame, std::uint16_t sequence) {
  if (frame.size() >= kSrtpHeaderBytes) PutSrtpWord(frame, 2, sequence);
}

std::optional<std::uint16_t> SrtpSequence(std::span<const std::uint8_t> frame) {
  if (frame.size() < kSrtpHeaderBytes) return std::nullopt;
  return SrtpWordAt(frame, 2);
}

SrtpFrame BuildSrtpRead(const SrtpRead& read, const SrtpNames& names) {
  if (read.memory == SrtpMemory::Block) {
    SrtpHeader h = SrtpLongHeader(kCodeBlockRead, 0x01, kServiceBlockRead, 2 * sizeof(SrtpName));
    // The names behind the header are counted by bytes 4-5 alone; bytes 42-43 say 8.
    PutSrtpWord(h, 42, 0x0008);
    h[51] = read.selector;
    PutRange(h, 52, read.start, read.length);
    SrtpFrame frame(h.begin(), h.end());
    Append(frame, names.program);
    Append(frame, names.block);
    return frame;
  }
  const bool program = read.memory == SrtpMemory::Program;
  SrtpHeader h = SrtpShortHeader(program ? kCodeProgramRead : kCodeRead, program ? kServiceProgramRead : kServiceRead,
                                 read.selector);
  PutRange(h, 44, read.start, read.length);
  if (program) std::copy(names.program.begin(), names.program.end(), h.begin() + 48);
  return SrtpFrame(h.begin(), h.end());
}

SrtpFrame BuildSrtpSystemRead(std::uint8_t service) {
  SrtpHeader h = SrtpShortHeader(kCodeRead, service, 0);
  h[46] = 0x02;
  return SrtpFrame(h.begin(), h.end());
}

std::optional<SrtpFrame> BuildSrtpWrite(const SrtpWrite& write, const SrtpNames& names) {
  if (write.dataInHeader && write.memory == SrtpMemory::Plain && write.data.size() <= kSrtpInlineWriteBytes) {
    SrtpHeader h = SrtpShortHeader(kCodeInlineWrite, kServiceWrite, write.selector);
    PutRange(h, 44, write.start, write.length);
    constexpr std::array<std::uint8_t, kSrtpInlineWriteBytes> kFill{0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00};
    std::copy(kFill.begin(), kFill.end(), h.begin() + 48);
    std::copy(write.data.begin(), write.data.end(), h.begin() + 48);
    return SrtpFrame(h.begin(), h.end());
  }
  const std::size_t prefix = write.memory == SrtpMemory::Block     ? 2 * sizeof(SrtpName)
                             : write.memory == SrtpMemory::Program ? sizeof(SrtpName)
                                                                   : 0;
  const std::size_t text = prefix + write.data.size();
  if (kSrtpHeaderBytes + text > kSrtpMaxRequestBytes) return std::nullopt;
  const std::uint8_t code = write.memory == SrtpMemory::Plain ? kCodeWrite : kCodeNamedWrite;
  const std::uint8_t service = write.memory == SrtpMemory::Block     ? kServiceBlockWrite
                               : write.memory == SrtpMemory::Program ? kServiceProgramWrite
                                                                     : kServiceWrite;
  SrtpHeader h = SrtpLongHeader(code, 0x01, service, static_cast<std::uint16_t>(text));
  h[51] = write.selector;
  PutRange(h, 52, write.start, write.length);
  SrtpFrame frame(h.begin(), h.end());
  if (write.memory != SrtpMemory::Plain) Append(frame, names.program);
  if (write.memory == SrtpMemory::Block) Append(frame, names.block);
  Append(frame, write.data);
  return frame;
}

SrtpFrameLength MeasureSrtpReply(std::span<const std::uint8_t> head, std::size_t maxData) {
  if (head.size() < kSrtpHeaderBytes) return {};
  if (head[31] != kDataFollows) return {SrtpLength::Whole, kSrtpHeaderBytes};
  const std::size_t data = SrtpWordAt(head, 4);
  return {data > maxData ? SrtpLength::TooLong : SrtpLength::Whole, kSrtpHeaderBytes + data};
}

SrtpErrorAction SrtpReply::ErrorAction() const {
  if (major == 0x05 && (minor == 0x6F || minor == 0x71)) return SrtpErrorAction::StaleTable;
  if (major == 0x07) return SrtpErrorAction::Retry;
  return SrtpErrorAction::Status;
}

SrtpReply ParseSrtpReply(std::span<const std::uint8_t> frame) {
  SrtpReply reply;
  const SrtpFrameLength length = MeasureSrtpReply(frame, frame.size());
  if (length.status != SrtpLength::Whole || length.length != frame.size() || frame[0] != 0x03) return reply;
  reply.sequence = SrtpWordAt(frame, 2);
  reply.header = frame.first(kSrtpHeaderBytes);
  reply.major = frame[42];
  reply.minor = frame[43];
  reply.kind = frame[31] == kInHeader      ? SrtpReplyKind::InHeader
               : frame[31] == kDataFollows ? SrtpReplyKind::DataFollows
                                           : SrtpReplyKind::Error;
  if (reply.kind == SrtpReplyKind::DataFollows) reply.following = frame.subspan(kSrtpHeaderBytes);
  return reply;
}

std::vector<std::uint8_t> SrtpReplyData(const SrtpReply& reply, bool shortStatus) {
  std::vector<std::uint8_t> data;
  if (reply.kind == SrtpReplyKind::InHeader) {
    const auto inHeader = reply.header.subspan(kSrtpHeaderDataOffset);
    data.assign(inHeader.begin(), inHeader.end());
  } else if (reply.kind == SrtpReplyKind::DataFollows) {
    if (shortStatus) {
      const auto head = reply.header.subspan(kSrtpShortStatusHeadOffset, kSrtpShortStatusHeadBytes);
      data.assign(head.begin(), head.end());
    }
    data.insert(data.end(), reply.following.begin(), reply.following.end());
  }
  return data;
}

}  // namespace nx::protocols::ge
