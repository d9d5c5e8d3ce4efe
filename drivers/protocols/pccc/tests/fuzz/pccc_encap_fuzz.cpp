// Both sides of the 28-byte encapsulation over any bytes: the client's check of a command or
// connect reply (the first bytes give the command's TNS, the connection's newest and the data
// a read asks for) and the server's answer to a request frame over a table of 1000 words.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/pccc/encapsulation.h"
#include "drivers/protocols/pccc/plc2_commands.h"

using namespace nx::pccc;

namespace {

class Table final : public plc2::WordTable {
 public:
  void Read(std::size_t first, std::span<std::uint16_t> out) override {
    if (first + out.size() > words.size()) std::abort();
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = words[first + i];
  }
  void Write(std::size_t first, std::span<const std::uint16_t> in) override {
    if (first + in.size() > words.size()) std::abort();
    for (std::size_t i = 0; i < in.size(); ++i) words[first + i] = in[i];
  }
  std::array<std::uint16_t, plc2::kTableWords> words{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const auto tns = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const auto counter = static_cast<std::uint16_t>(tns + (data[2] % 4));
  const std::size_t expected = data[3] * 2u;
  const std::span<const std::uint8_t> frame(data + 4, size - 4);
  const encap::CommandReply reply = encap::CheckCommandReply(frame, tns, counter, expected);
  if (reply.kind == encap::ReplyKind::Good && reply.data.size() != expected) std::abort();
  (void)encap::ConnectReplyId(frame);

  static Table table;
  const encap::ServerAnswer answer = encap::ServeRequest(
      frame, {1, 2, 3, 4}, [](std::uint8_t cmd, std::uint16_t address, std::span<const std::uint8_t> parameters) {
        return plc2::AnswerCommand(cmd, address, parameters, table);
      });
  if (!answer.close && (answer.reply.size() < encap::kHeaderBytes ||
                        encap::BodyLength(answer.reply) + encap::kHeaderBytes != answer.reply.size())) {
    std::abort();
  }
  return 0;
}
