// The controller's reply to a 3964R request telegram, as the telegram receiver leaves it (DLEs
// single, no trailer): three zero bytes, the error code, then the data read. A telegram whose
// third byte is not zero is a job of the controller's own, not the reply.
#pragma once

#include <cstdint>
#include <span>

namespace nx::protocols::s5 {

// The error codes the controller gives for an address it does not have.
inline constexpr std::uint8_t kIllegalAddressError = 0x14;
inline constexpr std::uint8_t kIllegalAreaError = 0x0C;
// The code after which the controller follows with a NAK.
inline constexpr std::uint8_t kNakFollowsError = 0x36;

struct ReplyTelegram {
  enum class Kind : std::uint8_t {
    OwnJob,  // the controller's own telegram: answered, and the reply is awaited on
    Short,   // fewer bytes than the request asks for
    Error,   // the controller refused: `errorCode`
    Good,    // `data` holds the bytes read (none for a write)
  };
  Kind kind = Kind::Short;
  std::uint8_t errorCode = 0;
  std::span<const std::uint8_t> data;

  bool IllegalAddress() const {
    return kind == Kind::Error && (errorCode == kIllegalAddressError || errorCode == kIllegalAreaError);
  }
};

// `expectedData`: the bytes a read asks for; 0 for a write. A refusal is told even from a reply
// too short for its data.
ReplyTelegram EvaluateReply(std::span<const std::uint8_t> telegram, std::size_t expectedData);

}  // namespace nx::protocols::s5
