#include "drivers/protocols/opti/opti_frames.h"

#include <algorithm>

namespace nx::protocols::opti {
namespace {

constexpr std::uint8_t kSignature[] = {'O', 'P', 'T', 'I'};
constexpr std::uint16_t kHeaderWord = 1;

void PutWord(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t WordAt(std::span<const std::uint8_t> frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | (frame[at + 1] << 8));
}

Bytes Framed(std::span<const std::uint8_t> payload, std::uint16_t length, std::uint16_t sections, std::uint16_t unit,
             std::uint16_t sequence) {
  Bytes frame(kHeaderBytes);
  std::copy(std::begin(kSignature), std::end(kSignature), frame.begin());
  PutWord(&frame[4], kHeaderWord);
  PutWord(&frame[6], length);
  PutWord(&frame[8], sections);
  PutWord(&frame[10], unit);
  PutWord(&frame[12], sequence);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

bool IsReplyAddress(std::uint8_t address) {
  return address < kSlots || address == kPanelAddress || address == kBaseAddress || address == kBaseAddressInReply;
}

}  // namespace

bool RequestPayload::Add(std::uint8_t address, std::uint8_t moduleType, std::uint8_t command,
                         std::span<const std::uint8_t> data, std::size_t limit) {
  if (data.size() > 0xFF || m_bytes.size() + kRequestSectionHead + data.size() > std::min(limit, kMaxPayload)) {
    return false;
  }
  m_bytes.insert(m_bytes.end(), {address, moduleType, command, static_cast<std::uint8_t>(data.size())});
  m_bytes.insert(m_bytes.end(), data.begin(), data.end());
  ++m_count;
  return true;
}

bool RequestPayload::Append(const RequestPayload& other) {
  if (m_bytes.size() + other.m_bytes.size() > kMaxPayload) return false;
  m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
  m_count = static_cast<std::uint16_t>(m_count + other.m_count);
  return true;
}

Bytes RequestFrame(const RequestPayload& payload, LengthField length, std::uint16_t unit, std::uint16_t sequence) {
  const std::size_t size = payload.Bytes().size();
  const std::size_t field = length == LengthField::WithHeader ? size + kHeaderBytes : size;
  return Framed(payload.Bytes(), static_cast<std::uint16_t>(field), payload.Count(), unit, sequence);
}

Bytes BaseDefinitionRequest(std::uint16_t unit, std::uint16_t sequence) {
  RequestPayload payload;
  payload.Add(kBaseAddress, 0, kReadBaseDefinition, {});
  return RequestFrame(payload, LengthField::PayloadOnly, unit, sequence);
}

std::optional<Header> ReadHeader(std::span<const std::uint8_t> frame) {
  if (frame.size() < kHeaderBytes || !std::equal(std::begin(kSignature), std::end(kSignature), frame.begin())) {
    return std::nullopt;
  }
  return Header{.length = WordAt(frame, 6),
                .sections = WordAt(frame, 8),
                .unit = WordAt(frame, 10),
                .sequence = WordAt(frame, 12)};
}

std::optional<std::vector<ReplySection>> SplitSections(std::span<const std::uint8_t> payload, std::size_t count) {
  if (count > kMaxReplySections) return std::nullopt;
  std::vector<ReplySection> sections;
  sections.reserve(count);
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (payload.size() - at < kReplySectionHead) return std::nullopt;
    const std::span<const std::uint8_t> head = payload.subspan(at, kReplySectionHead);
    const std::size_t length = head[4];
    if (!IsReplyAddress(head[0]) || (head[3] != kAck && head[3] != kNak) ||
        payload.size() - at - kReplySectionHead < length) {
      return std::nullopt;
    }
    sections.push_back({.address = head[0],
                        .moduleType = head[1],
                        .command = head[2],
                        .status = head[3],
                        .data = payload.subspan(at + kReplySectionHead, length)});
    at += kReplySectionHead + length;
  }
  return sections;
}

std::optional<CheckedReply> CheckReply(std::span<const std::uint8_t> datagram, std::uint16_t sequence,
                                       std::uint16_t sections) {
  const std::optional<Header> header = ReadHeader(datagram);
  if (!header || header->sequence != sequence || header->sections != sections) return std::nullopt;
  const std::span<const std::uint8_t> after = datagram.subspan(kHeaderBytes);
  CheckedReply reply{.payload = after.first(std::min<std::size_t>(header->length, after.size())), .sections = {}};
  if (sections == 0) return reply;
  auto split = SplitSections(reply.payload, sections);
  if (!split) return std::nullopt;
  reply.sections = std::move(*split);
  return reply;
}

Bytes ReplyFrame(std::span<const std::uint8_t> payload, std::uint16_t sections, std::uint16_t unit,
                 std::uint16_t sequence) {
  return Framed(payload, static_cast<std::uint16_t>(payload.size()), sections, unit, sequence);
}

void AddReplySection(Bytes& payload, const ReplySection& section) {
  payload.insert(payload.end(), {section.address, section.moduleType, section.command, section.status,
                                 static_cast<std::uint8_t>(section.data.size())});
  payload.insert(payload.end(), section.data.begin(), section.data.end());
}

}  // namespace nx::protocols::opti
