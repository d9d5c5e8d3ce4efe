#include "drivers/protocols/koyo/ebc_stream.h"

#include <utility>

#include "platform/bytes/byte_order.h"

namespace nx::koyo {
namespace {

constexpr std::uint8_t kEnd = 0xFF;
constexpr std::uint8_t kLongNumber = 0xFF;
constexpr std::size_t kShortNumberLimit = 255;
constexpr std::size_t kMaxNumber = 0xFFFF;
constexpr std::size_t kBaseDefinitionTrailer = 2;
// Format 0.
constexpr std::uint8_t kBase0 = 0x70;
constexpr std::uint8_t kEnd0 = 0xF0;
constexpr std::size_t kMaxNibble = 15;
constexpr std::size_t kMaxCount0 = 16;
// Format 1.
constexpr std::uint8_t kMarker1[2] = {0xB1, 0x00};
constexpr std::uint8_t kBase1 = 0x07;
constexpr std::uint8_t kSlot1 = 0x00;

bool IsBase0(std::uint8_t lead) { return (lead & 0xF0) == kBase0; }

class Walker {
 public:
  Walker(const EbcStreamShape& shape, std::span<const std::uint8_t> stream,
         const std::function<void(const EbcBlock&)>& onBlock)
      : m_shape(shape), m_stream(stream), m_onBlock(onBlock), m_baseDue(shape.h4) {}

  EbcResult Format0() {
    while (m_at < m_stream.size()) {
      const std::uint8_t lead = m_stream[m_at++];
      if (lead >= kEnd0) return EbcResult::Success;
      if (m_baseDue || IsBase0(lead)) {
        if (!IsBase0(lead) || !m_shape.h4) return EbcResult::WrongLayout;
        m_base = lead & 0x0F;
        m_baseDue = false;
      } else if (lead <= kMaxNibble) {
        m_slot = lead;
      } else {
        const std::uint8_t kind = lead >> 4;
        std::size_t count = lead & 0x0F;
        if (count == 0 && !m_shape.baseDefinition) count = kMaxCount0;
        if (!Emit(kind, count * EbcFormat0Unit(kind))) return EbcResult::FrameError;
      }
    }
    return EbcResult::Success;
  }

  EbcResult Format1() {
    if (m_stream.size() < 2) return EbcResult::FrameError;
    if (m_stream[0] != kMarker1[0] || m_stream[1] != kMarker1[1]) return EbcResult::WrongLayout;
    m_at = 2;
    while (m_at < m_stream.size()) {
      const std::uint8_t lead = m_stream[m_at++];
      if (lead == kEnd) return EbcResult::Success;
      std::size_t number = 0;
      if (m_baseDue && lead != kBase1) return EbcResult::WrongLayout;
      if (lead == kBase1 && !m_shape.h4) return EbcResult::WrongLayout;
      if (!Number(number)) return EbcResult::FrameError;
      if (lead == kBase1) {
        m_base = static_cast<std::uint16_t>(number);
        m_baseDue = false;
      } else if (lead == kSlot1) {
        m_slot = static_cast<std::uint16_t>(number);
      } else if (!Emit(lead, number)) {
        return EbcResult::FrameError;
      }
    }
    return EbcResult::Success;
  }

 private:
  bool Number(std::size_t& value) {
    if (m_at >= m_stream.size()) return false;
    value = m_stream[m_at++];
    if (value != kLongNumber) return true;
    if (m_stream.size() - m_at < 2) return false;
    value = bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint16_t>(m_stream.data() + m_at);
    m_at += 2;
    return true;
  }

  bool Emit(std::uint8_t kind, std::size_t bytes) {
    const std::size_t trailer = m_shape.baseDefinition ? kBaseDefinitionTrailer : 0;
    if (m_stream.size() - m_at < bytes + trailer) return false;
    m_onBlock(EbcBlock{m_base, m_slot, kind, m_at, m_stream.subspan(m_at, bytes)});
    m_at += bytes + trailer;
    return true;
  }

  const EbcStreamShape& m_shape;
  std::span<const std::uint8_t> m_stream;
  const std::function<void(const EbcBlock&)>& m_onBlock;
  std::size_t m_at = 0;
  bool m_baseDue;
  std::uint16_t m_base = 0;
  std::uint16_t m_slot = 0;
};

}  // namespace

EbcResult WalkEbcStream(const EbcStreamShape& shape, std::span<const std::uint8_t> stream,
                        const std::function<void(const EbcBlock&)>& onBlock) {
  Walker walker(shape, stream, onBlock);
  if (shape.format == 0) return walker.Format0();
  if (shape.format == 1) return walker.Format1();
  return EbcResult::UnsupportedFormat;
}

std::size_t EbcFormat0Unit(std::uint8_t kind) {
  switch (static_cast<EbcKind>(kind)) {
    case EbcKind::WI:
    case EbcKind::WO:
      return 2;
    case EbcKind::DWI:
    case EbcKind::DWO:
      return 4;
    default:
      return 1;
  }
}

std::size_t EbcNumberSize(std::size_t value) { return value < kShortNumberLimit ? 1 : 3; }

std::size_t EbcSlotHeaderSize(int format, std::size_t slot) { return format == 0 ? 1 : 1 + EbcNumberSize(slot); }

std::size_t EbcBaseHeaderSize(int format, std::size_t base) { return format == 0 ? 1 : 1 + EbcNumberSize(base); }

std::size_t EbcBlockSize(int format, std::size_t bytes) {
  return format == 0 ? 1 + bytes : 1 + EbcNumberSize(bytes) + bytes;
}

EbcStreamWriter::EbcStreamWriter(const EbcStreamShape& shape, bool outputBlock) : m_shape(shape) {
  if (shape.format == 1 && !outputBlock) m_bytes.assign(std::begin(kMarker1), std::end(kMarker1));
  m_failed = shape.format != 0 && shape.format != 1;
}

void EbcStreamWriter::Number(std::size_t value) {
  if (value > kMaxNumber) {
    m_failed = true;
  } else if (value < kShortNumberLimit) {
    m_bytes.push_back(static_cast<std::uint8_t>(value));
  } else {
    m_bytes.push_back(kLongNumber);
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  }
}

void EbcStreamWriter::Base(std::size_t base) {
  if (m_shape.format == 1) {
    m_bytes.push_back(kBase1);
    Number(base);
  } else if (base > kMaxNibble) {
    m_failed = true;
  } else {
    m_bytes.push_back(static_cast<std::uint8_t>(kBase0 + base));
  }
}

void EbcStreamWriter::Slot(std::size_t slot) {
  if (m_shape.format == 1) {
    m_bytes.push_back(kSlot1);
    Number(slot);
  } else if (slot > kMaxNibble) {
    m_failed = true;
  } else {
    m_bytes.push_back(static_cast<std::uint8_t>(slot));
  }
}

void EbcStreamWriter::Block(std::uint8_t kind, std::span<const std::uint8_t> bytes, std::uint8_t trailer0,
                            std::uint8_t trailer1) {
  if (m_shape.format == 1) {
    if (kind == kSlot1 || kind == kBase1 || kind == kEnd) {
      m_failed = true;
      return;
    }
    m_bytes.push_back(kind);
    Number(bytes.size());
  } else {
    const std::size_t unit = EbcFormat0Unit(kind);
    const std::size_t count = bytes.size() / unit;
    const std::size_t maxCount = m_shape.baseDefinition ? kMaxNibble : kMaxCount0;
    const bool zeroOk = m_shape.baseDefinition;
    const std::uint8_t lead = static_cast<std::uint8_t>(kind << 4 | (count & 0x0F));
    if (kind == 0 || kind > 0x0E || bytes.size() % unit != 0 || count > maxCount || (count == 0 && !zeroOk) ||
        IsBase0(lead)) {
      m_failed = true;
      return;
    }
    m_bytes.push_back(lead);
  }
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  if (m_shape.baseDefinition) {
    m_bytes.push_back(trailer0);
    m_bytes.push_back(trailer1);
  }
}

std::vector<std::uint8_t> EbcStreamWriter::Finish() {
  if (m_failed) return {};
  m_bytes.push_back(kEnd);
  return std::move(m_bytes);
}

}  // namespace nx::koyo
