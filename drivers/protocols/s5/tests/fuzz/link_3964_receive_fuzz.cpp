// The 3964/3964R telegram receiver on arbitrary bytes: the first byte chooses the block check
// and the capacity. A telegram that ends must frame again to the bytes it came from (within the
// capacity), and nothing is taken after the end; its reply holds only data the telegram has.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drivers/protocols/s5/link_3964.h"
#include "drivers/protocols/s5/reply_telegram.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  using namespace nx::protocols::s5;
  const BlockCheck check = (data[0] & 1) != 0 ? BlockCheck::Bcc : BlockCheck::None;
  const std::size_t capacity = data[0] >> 1;
  TelegramReceiver receiver(check, capacity);
  for (std::size_t i = 1; i < size; ++i) {
    const TelegramReceiver::Progress progress = receiver.Feed(data[i]);
    if (progress == TelegramReceiver::Progress::More) continue;
    if (progress == TelegramReceiver::Progress::Ended) {
      const std::vector<std::uint8_t> sent(data + 1, data + i + 1);
      if (receiver.payload().size() < capacity && FrameTelegram(receiver.payload(), check) != sent) __builtin_trap();
      if (receiver.payload().size() > capacity) __builtin_trap();
      const std::size_t expectedData = capacity / 2;
      const ReplyTelegram reply = EvaluateReply(receiver.payload(), expectedData);
      const std::uint8_t* end = receiver.payload().data() + receiver.payload().size();
      if (reply.kind == ReplyTelegram::Kind::Good &&
          (reply.data.size() != expectedData || reply.data.data() + expectedData > end))
        __builtin_trap();
    }
    if (receiver.Feed(0) != TelegramReceiver::Progress::Bad) __builtin_trap();
    return 0;
  }
  return 0;
}
