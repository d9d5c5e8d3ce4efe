// The configuration window's paste of the four clipboard formats: any block, under any of
// them, on the tree or in the list, adds only connections whose names keep the name rules
// (unique without regard to case) and only items of their connection's kind, in order and
// each reference once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ui/clipboard.h"
#include "plugins/oracle/oralink/config/clipboard.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace {

using namespace nx::oralink;

void Check(bool condition) {
  if (!condition) std::abort();
}

COraclePlugin& Plugin() {
  static COraclePlugin* plugin = new COraclePlugin(nullptr);
  return *plugin;
}

COracleConnection* Target(Kind kind) {
  COracleConnection* connection = CreateConnection(kind);
  connection->SetName(kind == kKindMoc ? u"Moc" : u"Mes");
  Check(Plugin().AddObject(nullptr, connection, true) == 1);
  return connection;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  COraclePlugin& plugin = Plugin();
  COracleConnectionTable& connections = plugin.Connections();
  COracleConnection* targets[] = {Target(kKindMoc), Target(kKindMes)};
  const config::ClipboardFormats& formats = config::Formats();
  const UINT choices[] = {formats.mocConnection, formats.mesConnection, formats.mocItems, formats.mesItems};
  const UINT format = choices[data[0] & 3];
  COracleConnection* selected = targets[(data[0] >> 2) & 1];
  const bool onTree = (data[0] & 8) != 0;
  Check(config::PutOnClipboard(format, std::vector<BYTE>(data + 1, data + size)));
  if (onTree) {
    config::PasteOnTree(plugin, nullptr, selected);
  } else {
    config::PasteInList(plugin, nullptr, selected);
  }
  for (int i = 0; i < connections.GetCount(); ++i) {
    auto* connection = static_cast<COracleConnection*>(connections.GetAt(i));
    Check(IsValidConnectionName(connection->GetName()));
    for (int j = i + 1; j < connections.GetCount(); ++j)
      Check(CString(connection->GetName()).CompareNoCase(connections.GetAt(j)->GetName()) != 0);
    COracleItemTable& items = connection->Items();
    for (int j = 0; j < items.GetCount(); ++j) {
      Check(static_cast<COracleItem*>(items.GetAt(j))->GetKind() == connection->GetKind());
      if (j > 0) Check(CString(items.GetAt(j - 1)->GetName()).CompareNoCase(items.GetAt(j)->GetName()) < 0);
    }
  }
  connections.DeleteAll();
  // Items replaced by a paste wait in their connection's deletion queue; the final tick of
  // a runtime would destroy them, here the connection's destruction does.
  return 0;
}
