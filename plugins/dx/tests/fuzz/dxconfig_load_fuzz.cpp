// Loads a ".dxconfig" image as the engine does: header, source server table, DX connection
// table, each record making its tags through a host that keeps them.
#include <cstddef>
#include <cstdint>

#include "plugins/dx/connection.h"
#include "plugins/dx/host.h"
#include "plugins/dx/record_table.h"
#include "plugins/dx/source_server.h"
#include "plugins/dx/target_registry.h"
#include "plugins/dx/tests/fake_dx_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nx::dx;
  testing::FakeDxHost host;
  SetHost(&host);
  {
    TargetRegistry targets;
    RecordTable<CSourceServerNode> servers;
    RecordTable<CDXConnectionNode> connections;
    ArchiveReader in({data, size});
    DWORD tag = 0;
    DWORD version = 0;
    CString configurationVersion;
    if (in.Number(tag) && in.Number(version) && in.String(configurationVersion) &&
        SUCCEEDED(servers.Load(
            in, [] { return std::make_shared<CSourceServerNode>(); }, [](const auto&) {}))) {
      connections.Load(
          in, [&] { return std::make_shared<CDXConnectionNode>(targets); },
          [](const std::shared_ptr<CDXConnectionNode>& connection) { connection->ResetStatusToDefaults(); });
    }
    ArchiveWriter out;
    servers.Save(out);
    connections.Save(out);
  }
  SetHost(nullptr);
  return 0;
}
