#include "drivers/adkoyo/tests/sim/koyo/ecom_module.h"

#include <algorithm>

#include "drivers/adkoyo/tests/sim/koyo/bit_areas.h"
#include "drivers/protocols/koyo/ecom_frames.h"

namespace nx::sim {
namespace {

using koyo::EcomRequest;

constexpr std::size_t kLengthAt = 7;
constexpr std::size_t kSequenceAt = 3;

void Store16(Bytes& frame, std::size_t at, std::uint16_t value) {
  frame[at] = static_cast<std::uint8_t>(value);
  frame[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t Load16(const Bytes& frame, std::size_t at) {
  return static_cast<std::uint16_t>(frame[at] | frame[at + 1] << 8);
}

}  // namespace

EcomModule::EcomModule() : m_words(65536) {}

void EcomModule::SetWord(std::uint16_t address, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[address] = value;
}

std::uint16_t EcomModule::Word(std::uint16_t address) const {
  const std::lock_guard lock(m_mutex);
  return m_words[address];
}

void EcomModule::SetBitWrites(bool on, std::uint16_t error) {
  const std::lock_guard lock(m_mutex);
  m_bitWrites = on;
  m_bitWriteError = error;
}

void EcomModule::CountRequestsIn(std::uint16_t address) {
  const std::lock_guard lock(m_mutex);
  m_counter = address;
}

std::vector<Bytes> EcomModule::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

Frames EcomModule::Answer(std::span<const std::uint8_t> bytes) {
  EcomRequest request;
  if (!koyo::ParseEcomRequest(bytes, request)) return {};
  const std::lock_guard lock(m_mutex);
  m_requests.emplace_back(bytes.begin(), bytes.end());
  if (m_counter) ++m_words[*m_counter];
  const std::uint8_t command = koyo::EcomCommandOf(bytes);
  Frames answer{koyo::EcomAcknowledge(request.sequence, command, 0)};
  // The frames name each V-memory word as its address + 1.
  const auto first = static_cast<std::uint16_t>(request.address - 1);
  Bytes data;
  std::uint16_t error = 0;
  switch (request.kind) {
    case EcomRequest::Kind::Read:
      for (std::size_t i = 0; i < request.byteCount / 2; ++i) {
        const std::uint16_t word = m_words[static_cast<std::uint16_t>(first + i)];
        data.push_back(static_cast<std::uint8_t>(word));
        data.push_back(static_cast<std::uint8_t>(word >> 8));
      }
      break;
    case EcomRequest::Kind::BlockWrite:
      for (std::size_t i = 0; i < request.data.size(); ++i) {
        std::uint16_t& word = m_words[static_cast<std::uint16_t>(first + i / 2)];
        word = i % 2 == 0 ? static_cast<std::uint16_t>((word & 0xFF00) | request.data[i])
                          : static_cast<std::uint16_t>((word & 0x00FF) | request.data[i] << 8);
      }
      break;
    case EcomRequest::Kind::BitWrite:
      if (m_bitWrites) {
        SetAreaBit(m_words, request.address, request.set);
      } else {
        error = m_bitWriteError;
      }
      break;
  }
  answer.push_back(koyo::EcomResponse(request.sequence, command, error, data));
  return answer;
}

void EcomModule::FixCheck(Bytes& frame) const {
  if (frame.size() < koyo::kEcomHeaderLength) return;
  const std::size_t length = std::min<std::size_t>(Load16(frame, kLengthAt), frame.size() - koyo::kEcomHeaderLength);
  Store16(frame, 5, koyo::EcomCrc(std::span(frame).subspan(koyo::kEcomHeaderLength, length)));
}

bool EcomModule::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < koyo::kEcomHeaderLength) return false;
  Store16(frame, kSequenceAt, static_cast<std::uint16_t>(Load16(frame, kSequenceAt) + delta));
  return true;
}

std::optional<Frames> EcomModule::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  EcomRequest parsed;
  if (!koyo::ParseEcomRequest(request, parsed)) return std::nullopt;
  const std::uint8_t command = koyo::EcomCommandOf(request);
  if (kind == kErrorWordFault) {
    {
      const std::lock_guard lock(m_mutex);
      m_requests.emplace_back(request.begin(), request.end());
    }
    return Frames{koyo::EcomAcknowledge(parsed.sequence, command, 0),
                  koyo::EcomResponse(parsed.sequence, command, static_cast<std::uint16_t>(argument), {})};
  }
  if (kind != kSecondAcknowledgeFault && kind != kLongLengthFault && kind != kWrongCountFault &&
      kind != kOversizeFault) {
    return std::nullopt;
  }
  Frames answer = Answer(request);
  if (answer.size() != 2) return answer;
  Bytes& response = answer.back();
  switch (kind) {
    case kSecondAcknowledgeFault:
      answer.insert(answer.begin(), answer.front());
      break;
    case kLongLengthFault:
      Store16(response, kLengthAt, static_cast<std::uint16_t>(Load16(response, kLengthAt) + argument));
      break;
    case kWrongCountFault:
      if (parsed.kind == EcomRequest::Kind::Read && response.size() >= koyo::kEcomHeaderLength + 6) {
        response.resize(response.size() - 2);
        Store16(response, kLengthAt, static_cast<std::uint16_t>(Load16(response, kLengthAt) - 2));
        FixCheck(response);
      }
      break;
    default:  // oversize
      response.resize(koyo::kMaxEcomDatagram + 16, 0);
      break;
  }
  return answer;
}

}  // namespace nx::sim
