// Host Link answers fed character by character to the assembler, with the data count the first
// byte chooses; what a whole answer holds is then read as C-mode words and E5 values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "drivers/protocols/omron/e5_frames.h"
#include "drivers/protocols/omron/hostlink_commands.h"
#include "drivers/protocols/omron/hostlink_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  nx::omron::HostLinkAnswerAssembler assembler;
  const std::size_t expected = data[0] % 64;
  assembler.Listen(expected);
  for (std::size_t i = 1; i < size; ++i) {
    if (assembler.Take(data[i]) != nx::omron::HostLinkAnswerAssembler::Feed::Whole) continue;
    if (assembler.Data().size() > expected || assembler.EndCode().size() > 2) std::abort();
    std::vector<std::uint8_t> words;
    nx::omron::HostLinkWordData(static_cast<char>(data[0]), assembler.Data(), words);
    if (assembler.Data().size() >= 4) nx::omron::DecodeE5Number(assembler.Data().substr(0, 4));
    assembler.UnitNumber();
    assembler.Listen(expected);
  }
  return 0;
}
