// The security policy of a secure channel: what a received chunk must pass before its body
// is read (signature, decryption) and what a sent chunk gets (signature, encryption). The
// channel code goes through this seam for every chunk; policy None passes bytes unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "plugins/uabridge/encoding/ua_types.h"

namespace nx::ua {

inline constexpr std::string_view kSecurityPolicyNoneUri = "http://opcfoundation.org/UA/SecurityPolicy#None";

class SecurityPolicy {
 public:
  virtual ~SecurityPolicy() = default;
  virtual std::string_view Uri() const = 0;
  // Checks a received chunk (`chunk`: the whole chunk; `secured`: the part after the security
  // header) and gives the plain text in `plain`.
  virtual UaStatus Open(std::span<const std::uint8_t> chunk, std::span<const std::uint8_t> secured,
                        std::span<const std::uint8_t>& plain) = 0;
  // Bytes a sent chunk needs beyond its plain text (signature, padding).
  virtual std::size_t Overhead() const = 0;
  // Secures the chunk that begins at `chunkStart` of `out`, whose plain text begins at
  // `plainStart`; it may grow `out`, and fixes the chunk's size afterwards.
  virtual void Seal(std::vector<std::uint8_t>& out, std::size_t chunkStart, std::size_t plainStart) = 0;
};

// The policy of that URI, or null when this server does not offer it.
std::unique_ptr<SecurityPolicy> MakeSecurityPolicy(std::string_view uri);

}  // namespace nx::ua
