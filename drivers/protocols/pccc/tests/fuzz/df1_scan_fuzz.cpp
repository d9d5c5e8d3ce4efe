// A DF1 line's bytes read unit by unit as a station reads them. The first byte picks the check
// and whether DLE ENQ is a poll; a message that passes its check, framed again, reads back the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/pccc/df1_frames.h"

using namespace nx::pccc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Df1Check check = (data[0] & 1) != 0 ? Df1Check::Crc : Df1Check::Bcc;
  const bool polls = (data[0] & 2) != 0;
  std::span<const std::uint8_t> input(data + 1, size - 1);
  static std::array<std::uint8_t, kMaxDf1Message> scratch;
  static std::array<std::uint8_t, kMaxDf1Frame> frame;
  static std::array<std::uint8_t, kMaxDf1Message> again;
  while (!input.empty()) {
    const Df1Unit unit = ScanDf1(input, check, polls, scratch);
    if (unit.kind == Df1UnitKind::Incomplete) break;
    if (unit.length == 0 || unit.length > input.size() || unit.message.size() > kMaxDf1Message) std::abort();
    if (unit.kind == Df1UnitKind::Message && unit.checkOk) {
      const std::size_t length = unit.halfDuplexMaster ? FrameHalfDuplex(unit.station, unit.message, check, frame)
                                                       : FrameFullDuplex(unit.message, check, frame);
      const Df1Unit back = ScanDf1(std::span(frame).first(length), check, polls, again);
      if (back.kind != Df1UnitKind::Message || !back.checkOk || back.length != length ||
          !std::equal(back.message.begin(), back.message.end(), unit.message.begin(), unit.message.end())) {
        std::abort();
      }
    }
    input = input.subspan(unit.length);
  }
  return 0;
}
