#include "drivers/protocols/ge/ccm_frames.h"

#include <algorithm>

#include "drivers/protocols/common/checksums.h"

namespace nx::protocols::ge {
namespace {

constexpr std::uint8_t kEnquiryLetter = 'N';
constexpr std::uint8_t kIdOffset = 0x20;
constexpr char kHex[] = "0123456789ABCDEF";

std::uint8_t HexOf(unsigned value) { return static_cast<std::uint8_t>(kHex[value & 0x0F]); }

}  // namespace

std::uint8_t CcmChecksum(std::span<const std::uint8_t> bytes) { return Bcc(bytes); }

std::array<std::uint8_t, 3> BuildCcmEnquiry(std::uint8_t targetId) {
  return {kEnquiryLetter, static_cast<std::uint8_t>(targetId + kIdOffset), kCcmEnq};
}

bool IsCcmEnquiryAnswer(std::span<const std::uint8_t> beforeAck, std::uint8_t targetId) {
  return beforeAck.size() == 2 && beforeAck[0] == kEnquiryLetter &&
         beforeAck[1] == static_cast<std::uint8_t>(targetId + kIdOffset);
}

std::array<std::uint8_t, kCcmHeaderBytes> BuildCcmHeader(const CcmHeader& h) {
  std::array<std::uint8_t, kCcmHeaderBytes> f{};
  f[0] = kCcmSoh;
  f[1] = HexOf(h.targetId >> 4);
  f[2] = HexOf(h.targetId);
  f[3] = static_cast<std::uint8_t>(h.command);
  f[4] = static_cast<std::uint8_t>(h.memoryType);
  for (int i = 0; i < 4; ++i) f[5 + i] = HexOf(h.address >> (12 - 4 * i));
  f[9] = '0';
  f[10] = '0';
  f[11] = HexOf(h.length >> 4);
  f[12] = HexOf(h.length);
  f[13] = '0';
  f[14] = '0';
  f[15] = kCcmEtb;
  f[16] = CcmChecksum(std::span(f).subspan(1, 14));
  return f;
}

std::vector<std::uint8_t> BuildCcmDataBlock(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> block(data.size() + 3);
  block.front() = kCcmStx;
  std::copy(data.begin(), data.end(), block.begin() + 1);
  block[data.size() + 1] = kCcmEtx;
  block.back() = CcmChecksum(data);
  return block;
}

CcmDataReceiver::Step CcmDataReceiver::Take(std::uint8_t byte) {
  switch (m_state) {
    case State::Start:
      if (byte == kCcmStx) m_state = State::Data;
      return Step::More;
    case State::Data:
      if (byte == kCcmEtx && m_data.size() == m_requested) {
        m_state = State::Checksum;
        return Step::More;
      }
      if (m_data.size() == m_requested) {
        m_state = State::Done;
        return Step::Overflow;
      }
      m_data.push_back(byte);
      return Step::More;
    case State::Checksum:
      m_checksum = byte;
      m_state = State::Done;
      return Step::Complete;
    case State::Done:
      break;
  }
  return Step::Overflow;
}

}  // namespace nx::protocols::ge
