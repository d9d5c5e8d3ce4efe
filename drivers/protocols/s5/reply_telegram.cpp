/*
 * Sorts a telegram by its job byte first, then its error byte, and only then its length, because a
 * job or a refusal need not carry the expected data.
 */
#include "drivers/protocols/s5/reply_telegram.h"

namespace nx::protocols::s5 {
namespace {

constexpr std::size_t kReplyHeaderSize = 4;
constexpr std::size_t kJobByte = 2;
constexpr std::size_t kErrorByte = 3;

}  // namespace

ReplyTelegram EvaluateReply(std::span<const std::uint8_t> telegram, std::size_t expectedData) {
  ReplyTelegram reply;
  if (telegram.size() > kJobByte && telegram[kJobByte] != 0) {
    reply.kind = ReplyTelegram::Kind::OwnJob;
    return reply;
  }
  if (telegram.size() >= kReplyHeaderSize && telegram[kErrorByte] != 0) {
    reply.kind = ReplyTelegram::Kind::Error;
    reply.errorCode = telegram[kErrorByte];
    return reply;
  }
  if (telegram.size() < kReplyHeaderSize + expectedData) return reply;
  reply.kind = ReplyTelegram::Kind::Good;
  // A view into `telegram`, whose bytes must outlive the reply; the length test above keeps it in
  // range.
  reply.data = telegram.subspan(kReplyHeaderSize, expectedData);
  return reply;
}

}  // namespace nx::protocols::s5
