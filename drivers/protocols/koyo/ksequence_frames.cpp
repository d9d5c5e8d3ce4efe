#include "drivers/protocols/koyo/ksequence_frames.h"

#include "drivers/protocols/koyo/directnet_frames.h"

namespace nx::koyo {
namespace {

// Every request starts with this byte and names its command next.
constexpr std::uint8_t kRequestStart = 0x01;
constexpr std::uint8_t kRequestOption = 0x01;
constexpr std::size_t kCommandAt = 1;
constexpr std::uint8_t kStationOffset = 0x20;

void Close(std::vector<std::uint8_t>& frame) {
  frame.push_back(link::kEtb);
  frame.push_back(KSequenceLrc(frame));
}

std::vector<std::uint8_t> Open(std::uint8_t command, std::uint16_t address) {
  return {kRequestStart, command, kRequestOption, static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address & 0xFF)};
}

}  // namespace

std::array<std::uint8_t, 3> KSequenceEnquiry(std::uint8_t station) {
  return {'K', static_cast<std::uint8_t>(station + kStationOffset), link::kEnq};
}

std::uint8_t KSequenceReplyCode(std::span<const std::uint8_t> request) {
  if (request.size() <= kCommandAt || request[0] != kRequestStart) return 0;
  switch (request[kCommandAt]) {
    case ksequence::kReadCommand:
      return ksequence::kReadReply;
    case ksequence::kSetBitCommand:
      return ksequence::kSetBitReply;
    case ksequence::kClearBitCommand:
      return ksequence::kClearBitReply;
    case ksequence::kWriteCommand:
      return ksequence::kWriteReply;
    default:
      return 0;
  }
}

std::vector<std::uint8_t> KSequenceRead(std::uint16_t address, std::uint8_t words) {
  std::vector<std::uint8_t> frame = Open(ksequence::kReadCommand, address);
  frame.push_back(words);
  Close(frame);
  return frame;
}

std::vector<std::uint8_t> KSequenceBit(bool set, std::uint16_t bitAddress) {
  std::vector<std::uint8_t> frame = Open(set ? ksequence::kSetBitCommand : ksequence::kClearBitCommand, bitAddress);
  Close(frame);
  return frame;
}

std::vector<std::uint8_t> KSequenceWrite(std::uint16_t address, std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() % 2 != 0 || data.size() > 2 * kMaxKSequenceWords) return {};
  std::vector<std::uint8_t> frame = Open(ksequence::kWriteCommand, address);
  frame.push_back(static_cast<std::uint8_t>(data.size() / 2));
  frame.insert(frame.end(), data.begin(), data.end());
  Close(frame);
  return frame;
}

std::uint8_t KSequenceLrc(std::span<const std::uint8_t> frame) {
  std::uint8_t lrc = 0;
  for (std::size_t i = kCommandAt; i < frame.size() && frame[i] != link::kEtb; ++i) lrc ^= frame[i];
  return lrc;
}

void KSequenceReplyAssembler::Expect(std::uint8_t code) {
  m_code = code;
  m_count = 0;
  m_expected = 0;
  m_check = 0;
  m_stage = Stage::Stx;
}

KSequenceReplyAssembler::Feed KSequenceReplyAssembler::Fail() {
  m_stage = Stage::Ended;
  return Feed::Bad;
}

KSequenceReplyAssembler::Feed KSequenceReplyAssembler::Take(std::uint8_t byte) {
  switch (m_stage) {
    case Stage::Stx:
      if (byte != link::kStx) return Fail();
      m_stage = Stage::CountLow;
      return Feed::Pending;
    case Stage::CountLow:
      m_expected = byte;
      m_check = byte;
      m_stage = Stage::CountHigh;
      return Feed::Pending;
    case Stage::CountHigh:
      m_expected += static_cast<std::size_t>(byte) << 8;
      m_check ^= byte;
      // The count covers the response code and the data.
      if (m_expected == 0 || m_expected - 1 > kMaxKSequenceReplyData) return Fail();
      --m_expected;
      m_stage = Stage::Code;
      return Feed::Pending;
    case Stage::Code:
      if (byte != m_code) return Fail();
      m_check ^= byte;
      m_stage = m_expected == 0 ? Stage::Etx : Stage::Data;
      return Feed::Pending;
    case Stage::Data:
      m_check ^= byte;
      m_data[m_count++] = byte;
      if (m_count == m_expected) m_stage = Stage::Etx;
      return Feed::Pending;
    case Stage::Etx:
      if (byte != link::kEtx) return Fail();
      m_stage = Stage::Check;
      return Feed::Pending;
    case Stage::Check:
      if (byte != m_check) return Fail();
      m_stage = Stage::Ended;
      return Feed::Whole;
    case Stage::Ended:
      return Feed::Bad;
  }
  return Feed::Bad;
}

}  // namespace nx::koyo
