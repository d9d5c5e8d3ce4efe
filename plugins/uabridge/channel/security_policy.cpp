#include "plugins/uabridge/channel/security_policy.h"

namespace nx::ua {
namespace {

class NonePolicy final : public SecurityPolicy {
 public:
  std::string_view Uri() const override { return kSecurityPolicyNoneUri; }
  UaStatus Open(std::span<const std::uint8_t>, std::span<const std::uint8_t> secured,
                std::span<const std::uint8_t>& plain) override {
    plain = secured;
    return status::kGood;
  }
  std::size_t Overhead() const override { return 0; }
  void Seal(std::vector<std::uint8_t>&, std::size_t, std::size_t) override {}
};

}  // namespace

std::unique_ptr<SecurityPolicy> MakeSecurityPolicy(std::string_view uri) {
  if (uri == kSecurityPolicyNoneUri) return std::make_unique<NonePolicy>();
  return nullptr;
}

}  // namespace nx::ua
