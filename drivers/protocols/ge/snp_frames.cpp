#include "drivers/protocols/ge/snp_frames.h"

#include <algorithm>

#include "drivers/protocols/common/checksums.h"

namespace nx::protocols::ge {
namespace {

constexpr std::size_t kIdBytes = 8;
constexpr std::uint8_t kAttachTail[] = {'0', 'A', '0', '0', '0', ' ', ' ', ' '};
constexpr std::uint8_t kRequestInMailbox = 0xC0;
constexpr std::uint8_t kRequestWithText = 0x80;
constexpr std::uint8_t kReplyInMailbox = 0xD4;
constexpr std::uint8_t kReplyWithText = 0x94;
constexpr char kHex[] = "0123456789ABCDEF";

std::optional<int> HexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

void PutWord(std::span<std::uint8_t> at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t WordAt(std::span<const std::uint8_t> at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

SnpMailbox MailboxOf(std::uint8_t sequence, std::uint8_t type) {
  SnpMailbox m{};
  m[0] = kSnpEsc;
  m[1] = 'M';
  m[8] = sequence;
  m[9] = type;
  m[10] = 0x10;
  m[11] = 0x3A;
  m[14] = 0x10;
  m[15] = 0x0A;
  m[34] = kSnpEtb;
  return m;
}

void Seal(SnpMailbox& m) { m[39] = SnpBlockCheck(std::span(m).first(39)); }

void PutMemoryBody(std::span<std::uint8_t> body, const SnpMemoryRequest& request) {
  body[0] = 1;  // packet 1 of 1
  body[1] = 1;
  body[2] = request.service;
  body[3] = request.selector;
  PutWord(body.subspan(4), request.offset);
  PutWord(body.subspan(6), request.length);
}

}  // namespace

std::uint8_t SnpBlockCheck(std::span<const std::uint8_t> bytes) {
  return RotatingXor(bytes, XorRotation::LeftAfterXor);
}

void PutSnpId(std::span<std::uint8_t, 8> at, std::u16string_view deviceId) {
  std::fill(at.begin(), at.end(), 0);
  const std::size_t idBytes = std::min(deviceId.size(), at.size());
  for (std::size_t i = 0; i < idBytes; ++i) at[i] = deviceId[i] > 0xFF ? '?' : static_cast<std::uint8_t>(deviceId[i]);
}

SnpAttachFrame BuildSnpAttach(std::u16string_view deviceId) {
  SnpAttachFrame f{};
  f[0] = kSnpEsc;
  f[1] = 'A';
  const std::size_t idBytes = std::min(deviceId.size(), kIdBytes);
  for (std::size_t i = 0; i < idBytes; ++i)
    f[2 + i] = deviceId[i] > 0xFF ? '?' : static_cast<std::uint8_t>(deviceId[i]);
  std::copy(std::begin(kAttachTail), std::end(kAttachTail), f.begin() + 10);
  f[18] = kSnpEtb;
  const std::uint8_t check = SnpBlockCheck(std::span(f).first(22));
  f[22] = static_cast<std::uint8_t>(kHex[check >> 4]);
  f[23] = static_cast<std::uint8_t>(kHex[check & 0x0F]);
  return f;
}

SnpAttachReply ParseSnpAttachReply(std::span<const std::uint8_t, kSnpAttachBytes> frame) {
  if (frame[0] == kSnpNak) return {.outcome = SnpAttachOutcome::Refused};
  const auto high = HexDigit(frame[22]);
  const auto low = HexDigit(frame[23]);
  const auto first = HexDigit(frame[10]);
  const auto second = HexDigit(frame[11]);
  if (!high || !low || !first || !second) return {};
  if ((*high << 4 | *low) != SnpBlockCheck(frame.first(22))) return {};
  return {.outcome = SnpAttachOutcome::Attached, .turnaroundMs = *first * 256 + *second};
}

SnpMailbox BuildSnpMailboxRequest(const SnpMemoryRequest& request, std::span<const std::uint8_t> shortData) {
  SnpMailbox m = MailboxOf(request.sequence, kRequestInMailbox);
  PutMemoryBody(std::span(m).subspan(18), request);
  const std::size_t bytes = std::min(shortData.size(), kSnpShortWriteBytes);
  std::copy_n(shortData.begin(), bytes, m.begin() + 26);
  Seal(m);
  return m;
}

SnpMailbox BuildSnpTextRequest(const SnpMemoryRequest& request, std::uint16_t dataBytes) {
  SnpMailbox m = MailboxOf(request.sequence, kRequestWithText);
  m[19] = 1;
  PutWord(std::span(m).subspan(20), dataBytes);
  PutMemoryBody(std::span(m).subspan(26), request);
  m[35] = 'T';
  PutWord(std::span(m).subspan(36), static_cast<std::uint16_t>(dataBytes + kSnpTextOverhead));
  Seal(m);
  return m;
}

SnpMailbox BuildSnpPrivilegeRequest(std::uint8_t sequence, std::uint8_t level) {
  SnpMailbox m = MailboxOf(sequence, kRequestInMailbox);
  m[18] = 1;
  m[19] = 1;
  m[20] = kSnpChangePrivilege;
  m[21] = level;
  Seal(m);
  return m;
}

std::vector<std::uint8_t> BuildSnpTextBuffer(std::span<const std::uint8_t> data) {
  const std::span<const std::uint8_t> kept = data.first(std::min(data.size(), kSnpMaxTextData));
  // ESC 'T', the data, ETB and four zero bytes, then the block check over all before it.
  std::vector<std::uint8_t> frame(kept.size() + 8, 0);
  frame[0] = kSnpEsc;
  frame[1] = 'T';
  std::copy(kept.begin(), kept.end(), frame.begin() + 2);
  frame[kept.size() + 2] = kSnpEtb;
  frame.back() = SnpBlockCheck(std::span(frame).first(frame.size() - 1));
  return frame;
}

SnpMailboxReply ParseSnpMailboxReply(std::span<const std::uint8_t, kSnpMailboxBytes> frame, std::size_t textCapacity) {
  SnpMailboxReply reply;
  if (frame[0] != kSnpEsc || frame[1] != 'M' || frame[39] != SnpBlockCheck(frame.first(39))) return reply;
  reply.type = frame[9];
  const bool announced = frame[35] != 0;
  reply.textBytes = announced ? WordAt(frame.subspan(36)) : 0;
  if (announced && (reply.textBytes < kSnpTextOverhead || reply.textBytes > textCapacity)) {
    reply.kind = SnpReplyKind::BadLength;
  } else if (reply.type == kReplyInMailbox && !announced) {
    reply.kind = SnpReplyKind::DataInMailbox;
    std::copy_n(frame.begin() + 22, kSnpReplyDataBytes, reply.data.begin());
  } else if (reply.type == kReplyWithText && announced) {
    reply.kind = SnpReplyKind::DataInText;
  } else {
    reply.kind = SnpReplyKind::Error;
  }
  return reply;
}

std::optional<std::span<const std::uint8_t>> ParseSnpTextBuffer(std::span<const std::uint8_t> frame) {
  if (frame.size() < kSnpTextOverhead || frame[0] != kSnpEsc || frame[1] != 'T') return std::nullopt;
  const std::size_t data = frame.size() - kSnpTextOverhead;
  if (frame[2 + data] != kSnpEtb || frame.back() != SnpBlockCheck(frame.first(frame.size() - 1))) return std::nullopt;
  return frame.subspan(2, data);
}

}  // namespace nx::protocols::ge
