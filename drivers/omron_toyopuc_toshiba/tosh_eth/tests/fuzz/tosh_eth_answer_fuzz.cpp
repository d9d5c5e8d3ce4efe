// The Ethernet answer path on untrusted bytes: datagrams cut by the link's framer at their CR
// across the datagrams (the first byte the size of each receive), each frame read and judged as
// the answer to a read of the second byte's registers (a write with its top bit). No frame may
// be longer than the link keeps, and a read's data are accepted only when they hold the
// registers asked for.
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/toshiba_link.h"
#include "drivers/protocols/toshiba/answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const nx::toshiba::eth::ToshibaLinkParts parts;
  const std::span<const std::uint8_t> stream(data + 2, size - 2);
  nx::kit::fuzz::PlayStream(parts.framer, nx::toshiba::eth::kMaxAnswer, std::size_t{data[0]} + 1, 1,
                            nx::toshiba::eth::kMaxAnswer, stream);
  const bool write = (data[1] & 0x80) != 0;
  const std::size_t registers = data[1] & 0x3F;
  std::span<const std::uint8_t> rest = stream;
  while (!rest.empty()) {
    const nx::kit::Framer::Result cut = parts.framer.Scan(rest);
    if (cut.status != nx::kit::Framer::Status::Frame) break;
    if (cut.length == 0 || cut.length > rest.size() || cut.length > nx::toshiba::eth::kMaxAnswer) __builtin_trap();
    nx::toshiba::AnswerReader reader;
    reader.Expect(nx::toshiba::kTSeries, 1);
    for (std::size_t i = 0; i < cut.length; ++i) reader.Take(static_cast<char>(rest[i]));
    if (reader.Current() == nx::toshiba::AnswerReader::Status::Whole) {
      const nx::toshiba::Judgement judged =
          nx::toshiba::Judge(reader.Command(), reader.Data(),
                             {.write = write, .dataLength = registers * 4, .exactLength = false, .errorCodeDigits = 4});
      if (judged.outcome == nx::toshiba::Outcome::ReadData &&
          (write || !nx::toshiba::WordsOf(reader.Data(), registers))) {
        __builtin_trap();
      }
    }
    rest = rest.subspan(cut.length);
  }
  return 0;
}
