// A PCCC controller's answers to application messages (DST, SRC, CMD 0x0F, STS, TNS, FNC, ...)
// over data tables of 16-bit words kept by file number: typed reads and masked writes (0xA2,
// 0xAB), and the PLC-5 word range read and write and read-modify-write (0x01, 0x00, 0x26). The
// reply goes to the requester with CMD | 0x40 and the request's TNS. A file or element that is
// not there is answered with STS 0xF0 and EXT STS kNoSuchAddress; an unknown command or
// function with STS 0x10.
//
// Its own faults (FaultKind::OwnFault): custom kStatusFault answers STS `value`, and
// kExtendedStatusFault answers STS 0xF0 with EXT STS `value`, in place of the controller. The
// sequence fault moves the TNS on; the other-station fault changes SRC.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class PcccResponder final : public Codec {
 public:
  static constexpr int kStatusFault = 1;
  static constexpr int kExtendedStatusFault = 2;
  static constexpr std::uint8_t kNoSuchAddress = 0x06;
  static constexpr std::uint8_t kIllegalCommand = 0x10;

  // A data file of `words` words, all 0.
  void AddFile(unsigned fileNumber, std::size_t words);
  std::uint16_t Word(unsigned fileNumber, std::size_t word) const;
  void SetWord(unsigned fileNumber, std::size_t word, std::uint16_t value);

  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  Bytes Reply(std::span<const std::uint8_t> request, std::uint8_t status, std::uint8_t extended = 0) const;
  Bytes Serve(std::span<const std::uint8_t> request);
  std::vector<std::uint16_t>* Range(unsigned fileNumber, std::size_t first, std::size_t words);

  mutable std::mutex m_mutex;
  std::map<unsigned, std::vector<std::uint16_t>> m_files;
};

}  // namespace nx::sim
