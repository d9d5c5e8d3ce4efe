#include "drivers/protocols/pccc/df1_frames.h"

#include "drivers/protocols/common/checksums.h"
#include "platform/bytes/crc.h"

namespace nx::pccc {
namespace {

using namespace df1;

constexpr bytes::CrcTable kDf1Crc{bytes::kCrc16Arc};

// Appends to the caller's buffer; once a byte does not fit, nothing more is written and the
// frame's length is 0.
class Writer {
 public:
  explicit Writer(std::span<std::uint8_t> out) : m_out(out) {}
  void Put(std::uint8_t b) {
    if (m_at < m_out.size()) {
      m_out[m_at++] = b;
    } else {
      m_full = true;
    }
  }
  void PutData(std::uint8_t b) {
    Put(b);
    if (b == kDle) Put(b);
  }
  void PutData(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) PutData(b);
  }
  void PutCheck(std::uint16_t value, Df1Check check) {
    Put(static_cast<std::uint8_t>(value & 0xFF));
    if (check == Df1Check::Crc) Put(static_cast<std::uint8_t>(value >> 8));
  }
  std::size_t Length() const { return m_full ? 0 : m_at; }

 private:
  std::span<std::uint8_t> m_out;
  std::size_t m_at = 0;
  bool m_full = false;
};

std::uint16_t Crc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint16_t>(kDf1Crc.Update(crc, bytes));
}

std::uint16_t CheckOf(std::span<const std::uint8_t> message, Df1Check check, int station) {
  const std::uint8_t etx[] = {kEtx};
  if (check == Df1Check::Bcc) {
    // The station's byte joins the sum that the check cancels.
    return static_cast<std::uint8_t>(protocols::Lrc(message) - (station >= 0 ? station : 0));
  }
  std::uint32_t crc = kDf1Crc.Start();
  if (station >= 0) {
    const std::uint8_t head[] = {static_cast<std::uint8_t>(station), kStx};
    crc = Crc(crc, head);
  }
  return static_cast<std::uint16_t>(kDf1Crc.Finish(Crc(Crc(crc, message), etx)));
}

Df1Unit Unit(Df1UnitKind kind, std::size_t length) {
  Df1Unit unit;
  unit.kind = kind;
  unit.length = length;
  return unit;
}

}  // namespace

std::size_t FrameFullDuplex(std::span<const std::uint8_t> message, Df1Check check, std::span<std::uint8_t> out) {
  if (message.size() > kMaxDf1Message) return 0;
  Writer w(out);
  w.Put(kDle);
  w.Put(kStx);
  w.PutData(message);
  w.Put(kDle);
  w.Put(kEtx);
  w.PutCheck(CheckOf(message, check, -1), check);
  return w.Length();
}

std::size_t FrameHalfDuplex(std::uint8_t station, std::span<const std::uint8_t> message, Df1Check check,
                            std::span<std::uint8_t> out) {
  if (message.size() > kMaxDf1Message) return 0;
  Writer w(out);
  w.Put(kDle);
  w.Put(kSoh);
  w.PutData(station);
  w.Put(kDle);
  w.Put(kStx);
  w.PutData(message);
  w.Put(kDle);
  w.Put(kEtx);
  w.PutCheck(CheckOf(message, check, station), check);
  return w.Length();
}

std::size_t BuildPoll(std::uint8_t station, std::span<std::uint8_t> out) {
  Writer w(out);
  w.Put(kDle);
  w.Put(kEnq);
  w.PutData(station);
  w.Put(protocols::Lrc(std::span(&station, 1)));
  return w.Length();
}

std::uint16_t Df1CheckValue(std::span<const std::uint8_t> message, Df1Check check, int station) {
  return CheckOf(message, check, station);
}

Df1Unit ScanDf1(std::span<const std::uint8_t> input, Df1Check check, bool polls, std::span<std::uint8_t> scratch) {
  Df1Unit unit;
  if (input.empty()) return unit;
  if (input[0] != kDle) {
    std::size_t at = 1;
    while (at < input.size() && input[at] != kDle) ++at;
    return Unit(Df1UnitKind::Noise, at);
  }
  if (input.size() < 2) return unit;
  std::size_t at = 2;
  // A data byte that may stand doubled; false while its second DLE has not come.
  const auto dataByte = [&](std::uint8_t& b) {
    if (at >= input.size()) return false;
    b = input[at++];
    if (b != kDle) return true;
    if (at >= input.size()) return false;
    return input[at++] == kDle;
  };
  switch (input[1]) {
    case kAck:
      return Unit(Df1UnitKind::Ack, 2);
    case kNak:
      return Unit(Df1UnitKind::Nak, 2);
    case kEot:
      return Unit(Df1UnitKind::Eot, 2);
    case kEnq: {
      if (!polls) return Unit(Df1UnitKind::Enquiry, 2);
      std::uint8_t station = 0;
      if (!dataByte(station) || at >= input.size()) return unit;
      const std::uint8_t bcc = input[at++];
      Df1Unit poll = Unit(Df1UnitKind::Poll, at);
      poll.station = station;
      poll.checkOk = bcc == protocols::Lrc(std::span(&station, 1));
      return poll;
    }
    case kSoh: {
      std::uint8_t station = 0;
      if (!dataByte(station)) return unit;
      if (at + 1 >= input.size()) return unit;
      if (input[at] != kDle || input[at + 1] != kStx) return Unit(Df1UnitKind::Noise, at);
      unit.station = station;
      unit.halfDuplexMaster = true;
      at += 2;
      break;
    }
    case kStx:
      break;
    default:
      return Unit(Df1UnitKind::Noise, 2);
  }
  // The message up to DLE ETX: a DLE before any other byte drops that byte, as a receiver does.
  std::size_t stored = 0;
  bool tooLong = false;
  for (;;) {
    if (at >= input.size()) return {};
    std::uint8_t b = input[at++];
    if (b == kDle) {
      if (at >= input.size()) return {};
      const std::uint8_t next = input[at++];
      if (next == kEtx) break;
      if (next != kDle) continue;
    }
    if (stored < kMaxDf1Message && stored < scratch.size()) {
      scratch[stored++] = b;
    } else {
      tooLong = true;
    }
  }
  const std::size_t checkBytes = check == Df1Check::Crc ? 2 : 1;
  if (at + checkBytes > input.size()) return {};
  std::uint16_t received = input[at];
  if (check == Df1Check::Crc) received = static_cast<std::uint16_t>(received | (input[at + 1] << 8));
  at += checkBytes;
  unit.kind = Df1UnitKind::Message;
  unit.length = at;
  unit.message = std::span<const std::uint8_t>(scratch.data(), stored);
  unit.checkOk = !tooLong && received == CheckOf(unit.message, check, unit.halfDuplexMaster ? unit.station : -1);
  return unit;
}

}  // namespace nx::pccc
