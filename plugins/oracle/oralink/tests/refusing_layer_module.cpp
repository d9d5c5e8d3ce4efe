// The connector's module with an interface layer that refuses to start, as the layer does
// when it cannot begin: for the host's and the server's handling of a connector that fails
// to initialise. Built as tests/plugin_variants/refusing_layer/plugins/oralink.dll.
#include "plugins/oracle/oraiface/vext.h"
#include "plugins/oracle/oralink/layer.h"

namespace {

class RefusingLayer final : public nx::oralink::OracleLayer {
 public:
  void Initialize(vextconfig&) override { throw vextexception("the layer cannot start"); }
  void Deinitialize() override {}
};

RefusingLayer g_layer;
// Installed when the module is loaded, before the connector object is made.
const nx::oralink::ScopedLayer g_installed(g_layer);

}  // namespace
