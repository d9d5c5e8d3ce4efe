// Bytes from the line fed to the TIWAY reply assembler and every whole reply to every parser:
// nothing read past what arrived, a reply's bytes spell its text again, and no data is taken
// beyond what the reply carried.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "drivers/protocols/ti505/tiway_frames.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void ParseEvery(std::string_view text) {
  using namespace nx::ti505;
  const auto bytes = TiwayFrameBytes(text);
  if (bytes) Check(FormatShortFrame(*bytes) == ":" + std::string(text) + ";");
  const std::size_t carried = text.size() / 2;
  if (const auto reply = ParseLongReply(text)) Check(bytes && reply->data.size() + 6 == bytes->size());
  if (const auto reply = ParseErrorReply(text)) Check(bytes.has_value());
  if (const auto reply = ParseCommandReply(text, false)) Check(!reply->payload.empty());
  if (const auto reply = ParseCommandReply(text, true)) Check(reply->payload.size() <= 3);
  for (const auto& reply : {ParseMemoryReply(text), ParseLoopAlarmReadReply(text), ParseLoopAlarmWriteReply(text),
                            ParseMacroReadReply(text)}) {
    if (reply) Check(reply->data.size() < carried);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nx::ti505::TiwayReplyAssembler assembler;
  for (std::size_t i = 0; i < size; ++i) {
    if (assembler.Take(data[i]) == nx::ti505::ReplyFeed::Whole) {
      if (!assembler.Overflowed()) ParseEvery(assembler.Text());
      assembler.Reset();
    }
  }
  // What is left without its line feed is judged as well.
  ParseEvery(assembler.Text());
  return 0;
}
