// The framework's own ports, installed as the port factory of every driver module when the
// module is loaded, so that each channel of a driver whose port the framework owns gets a
// real serial line, encapsulation client or listener. A test may install another factory.
#include <memory>

#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/channel_port.h"
#include "drivers/vallib_3/ports/comm_port.h"
#include "drivers/vallib_3/ports/context_port_site.h"

namespace {

class CFrameworkPortFactory final : public CChannelPortFactory {
 public:
  // Ports are built by channel contexts for themselves; anything else gets none.
  std::unique_ptr<CChannelPort> Create(PortKind kind, const PortBinding& binding) override {
    auto* context = dynamic_cast<CChannelContext*>(binding.receiver);
    if (context == nullptr) return nullptr;
    return std::make_unique<CCommPort>(kind, std::make_unique<CContextPortSite>(*context, *binding.receiver));
  }
};

CFrameworkPortFactory g_frameworkPorts;

[[maybe_unused]] const bool g_installed = [] {
  SetChannelPortFactory(&g_frameworkPorts);
  return true;
}();

}  // namespace
