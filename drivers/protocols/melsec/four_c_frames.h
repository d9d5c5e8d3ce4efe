// The MELSEC 4C frame in format 5 (binary, QnA-compatible, Q series): DLE STX, a count, frame
// ID F8h, station, network and PC numbers, request destination module 03FFh, the command and
// subcommand, the head device and points, the data, DLE ETX and a sum check of two
// hexadecimal characters, with every DLE between the count and the data sent twice; and the
// answers taken byte by byte, the doubling removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::protocols::melsec {

inline constexpr std::uint8_t kFrameIdF8 = 0xF8;
inline constexpr std::uint16_t kBatchRead = 0x0401;
inline constexpr std::uint16_t kBatchWrite = 0x1401;
inline constexpr std::uint16_t kWordUnits = 0x0000;
inline constexpr std::uint16_t kBitUnits = 0x0001;

struct FourCRoute {
  std::uint8_t station = 0;
  std::uint8_t network = 0;
  std::uint8_t pcNumber = 0xFF;
};

struct FourCRequestFields {
  FourCRoute route;
  std::uint16_t command = kBatchRead;
  std::uint16_t subcommand = kWordUnits;
  std::uint32_t headDevice = 0;  // 24 bits
  std::uint8_t deviceCode = 0;
  std::uint16_t points = 0;
  std::span<const std::uint8_t> data;
};

// The request as it goes on the line.
std::vector<std::uint8_t> FourCRequest(const FourCRequestFields& fields);

// An answer taken byte by byte. The bytes from the count to the last data byte are kept with
// the doubling removed; a frame that does not start DLE STX, or a DLE before anything but DLE
// or ETX, is ignored to its end (the request then times out).
class FourCAnswerAssembler {
 public:
  static constexpr std::size_t kMaxKept = 2048;

  void Listen();
  // True when the answer is whole (both sum characters arrived).
  bool Take(std::uint8_t byte);

  std::span<const std::uint8_t> Kept() const { return m_kept; }
  std::uint8_t ReceivedSum() const { return m_receivedSum; }
  bool SumCharactersGood() const { return m_sumGood; }

 private:
  enum class State : std::uint8_t { Dle, Stx, Body, BodyDle, SumHigh, SumLow, Ignore, Whole };
  State m_state = State::Dle;
  std::vector<std::uint8_t> m_kept;
  std::uint8_t m_receivedSum = 0;
  bool m_sumGood = true;
};

// What an answer says.
struct FourCAnswer {
  enum class Kind : std::uint8_t {
    Bad,    // a header of another station or route, too short, or a sum or count that does not agree
    Done,   // end code 0
    Error,  // another end code
  };
  Kind kind = Kind::Bad;
  std::uint16_t endCode = 0;
  std::span<const std::uint8_t> data;  // from byte 14 of the kept bytes
};

// `dataBytes`: the data a read asks for (a write answer carries none); -1 for a write.
FourCAnswer JudgeFourCAnswer(const FourCAnswerAssembler& answer, const FourCRoute& route, int dataBytes);

}  // namespace nx::protocols::melsec
