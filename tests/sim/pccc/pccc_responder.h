// A PCCC controller's answers to application messages (DST, SRC, CMD 0x0F, STS, TNS, FNC, ...)
// over data tables of 16-bit words kept by file number: typed reads and writes (0xA2, 0xAB,
// 0xAA), the MicroLogix function-file reads by items (0xA3) over function files kept by type and
// instance, and the PLC-5 word range read and write and read-modify-write (0x01, 0x00, 0x26),
// which count elements by the words the file declares for them (the typed commands by their file
// type code). The reply goes to the requester with CMD | 0x40 and the request's TNS. A file or
// element that is not there is answered with STS 0xF0 and EXT STS kNoSuchAddress; an unknown
// command or function with STS 0x10.
//
// Its own faults (FaultKind::OwnFault): custom kStatusFault answers STS `value`, and
// kExtendedStatusFault answers STS 0xF0 with EXT STS `value`, in place of the controller;
// kShortDataFault drops `value` bytes from the end of a read's data and kLongDataFault adds
// `value` bytes to it. The sequence fault moves the TNS on; the other-station fault changes SRC.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class PcccResponder final : public Codec {
 public:
  static constexpr int kStatusFault = 1;
  static constexpr int kExtendedStatusFault = 2;
  static constexpr int kShortDataFault = 3;
  static constexpr int kLongDataFault = 4;
  static constexpr std::uint8_t kNoSuchAddress = 0x06;
  static constexpr std::uint8_t kIllegalCommand = 0x10;

  // A data file of `words` words, all 0, of elements of `elementWords` words (timers 3, floats
  // 2, ST strings 42...), as the PLC-5 commands count them.
  void AddFile(unsigned fileNumber, std::size_t words, std::size_t elementWords = 1);
  std::uint16_t Word(unsigned fileNumber, std::size_t word) const;
  void SetWord(unsigned fileNumber, std::size_t word, std::uint16_t value);
  // From now on each message answered first counts itself in that word (for the fault
  // cases' counter: an older reply reads lower).
  void CountRequestsIn(unsigned fileNumber, std::size_t word);

  // A MicroLogix function file (HSC 0xE0, RTC 0xE4, CS 0x48, IOS 0x6A) instance of `words`
  // words, all 0.
  void AddFunctionFile(std::uint8_t fileType, std::uint8_t instance, std::size_t words);
  std::uint16_t FunctionWord(std::uint8_t fileType, std::uint8_t instance, std::size_t word) const;
  void SetFunctionWord(std::uint8_t fileType, std::uint8_t instance, std::size_t word, std::uint16_t value);

  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  struct DataFile {
    std::vector<std::uint16_t> words;
    std::size_t elementWords = 1;
  };

  Bytes Reply(std::span<const std::uint8_t> request, std::uint8_t status, std::uint8_t extended = 0) const;
  Bytes Serve(std::span<const std::uint8_t> request);
  Bytes TypedWrite(std::span<const std::uint8_t> request, bool masked);
  Bytes FunctionFileRead(std::span<const std::uint8_t> request);
  // The words of a typed command's file: a data file by number, or a function file by type
  // and instance; null when `words` words from `first` on are not all there.
  std::vector<std::uint16_t>* TypedRange(unsigned file, std::uint8_t fileType, std::size_t first, std::size_t words);
  std::vector<std::uint16_t>* Range(unsigned fileNumber, std::size_t first, std::size_t words);
  std::size_t ElementWordsOf(unsigned fileNumber) const;

  mutable std::mutex m_mutex;
  std::map<unsigned, DataFile> m_files;
  std::map<unsigned, std::vector<std::uint16_t>> m_functionFiles;  // type << 8 | instance
  std::optional<std::pair<unsigned, std::size_t>> m_counter;       // file, word
  std::uint16_t m_served = 0;
};

}  // namespace nx::sim
