// The master's receive path: any bytes on the line, one at a time, through the DF1 receiver
// and each message heard through the reply check the engine makes. The first byte chooses the
// error check and the read length asked for.
#include <cstddef>
#include <cstdint>

#include "drivers/ab_pccc/serlink/link_receiver.h"
#include "drivers/protocols/pccc/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static nx::serlink::Df1LinkReceiver receiver;
  const std::uint8_t choice = data[0];
  receiver.Reset((choice & 1) != 0 ? nx::pccc::Df1Check::Bcc : nx::pccc::Df1Check::Crc, false);
  const std::size_t readBytes = choice >> 1;
  for (std::size_t i = 1; i < size; ++i) {
    if (receiver.Feed(data[i]) != nx::serlink::Df1LinkReceiver::Heard::Message) continue;
    if (receiver.Message().size() > nx::pccc::kMaxDf1Message) __builtin_trap();
    if (receiver.CheckOk()) (void)nx::pccc::CheckReply(receiver.Message(), 0x21, readBytes);
  }
  return 0;
}
