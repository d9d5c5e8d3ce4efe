// The connector's operations behind the configuration window: a new connection or item from
// its dialog, and a connection or item edited in its dialog. Each change is made under the
// table's lock, so that the runtime never sees a half-changed record, and announced to the
// window afterwards.
#include <memory>
#include <utility>

#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/wait_cursor.h"
#include "plugins/oracle/oralink/config/dialogs.h"
#include "plugins/oracle/oralink/config/main_wnd.h"
#include "plugins/oracle/oralink/config/resources.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace nx::oralink {
namespace {

using config::kRecordAdded;
using config::kRecordChanged;

// A dialog takes its template from the resource module current when it is made: this
// module's. While it runs, the server's stays current, so that what the host shows from it
// (the tag browser) finds the server's own.
template <typename Dialog, typename... Arguments>
std::unique_ptr<Dialog> MakeDialog(Arguments&&... arguments) {
  COraclePlugin* plugin = COraclePlugin::Instance();
  const nx::ui::ScopedResourceModule resources(plugin != nullptr ? plugin->Module() : nullptr);
  return std::make_unique<Dialog>(std::forward<Arguments>(arguments)..., config::ConfigurationWindow());
}

template <typename Record, typename Dialog>
void NewConnectionOf(COracleConnectionTable& connections) {
  const auto made = MakeDialog<Dialog>(connections, static_cast<Record*>(nullptr));
  Dialog& dialog = *made;
  if (dialog.DoModal() != IDOK) return;
  auto connection = std::make_unique<Record>();
  dialog.Apply(*connection);
  {
    std::lock_guard lock(connections.Guard());
    if (connections.Add(connection.get()) < 0) return;
  }
  config::NotifyWindow(kRecordAdded, connection.release());
}

template <typename Record, typename Dialog>
void EditConnectionOf(COracleConnectionTable& connections, Record* connection) {
  const auto made = MakeDialog<Dialog>(connections, connection);
  Dialog& dialog = *made;
  if (dialog.DoModal() != IDOK) return;
  {
    CWaitCursor wait;
    std::lock_guard lock(connections.Guard());
    connections.Remove(connection);
    dialog.Apply(*connection);
    connections.Add(connection);
    connection->RequestRestart();
  }
  config::NotifyWindow(kRecordChanged, connection);
}

// Takes the dialog's reference (and expire rate) into the item.
void ApplyItem(COracleItem& item, const config::COracleItemDlg& dialog) {
  item.SetName(dialog.m_reference);
  if (const auto* mes = dynamic_cast<const config::CMesItemDlg*>(&dialog))
    static_cast<CMesItem&>(item).SetExpireRate(mes->m_expire.rate, mes->m_expire.resolution);
}

std::unique_ptr<config::COracleItemDlg> ItemDialog(COracleConnection& connection, COracleItem* edited, Kind kind) {
  if (kind == kKindMoc) return MakeDialog<config::CHubItemDlg>(connection.Items(), static_cast<CHubItem*>(edited));
  return MakeDialog<config::CMesItemDlg>(connection.Items(), static_cast<CMesItem*>(edited));
}

}  // namespace

void COraclePlugin::NewConnection(Kind kind) {
  if (kind == kKindMoc) {
    NewConnectionOf<CHubConnection, config::CHubConnectionDlg>(m_connections);
  } else {
    NewConnectionOf<CMesConnection, config::CMesConnectionDlg>(m_connections);
  }
}

void COraclePlugin::NewItem(COracleConnection* connection, Kind kind) {
  if (connection == nullptr || connection->GetKind() != kind) return;
  const auto dialog = ItemDialog(*connection, nullptr, kind);
  if (dialog->DoModal() != IDOK) return;
  std::unique_ptr<COracleItem> item(CreateItem(kind));
  if (item == nullptr) return;
  ApplyItem(*item, *dialog);
  COracleItemTable& items = connection->Items();
  {
    std::lock_guard lock(items.Guard());
    if (items.Add(item.get()) < 0) return;
  }
  config::NotifyWindow(kRecordAdded, item.release());
}

void COraclePlugin::EditObject(CTableObj* record) {
  if (record == nullptr) return;
  if (record->GetType() == kRecordConnection) {
    auto* connection = static_cast<COracleConnection*>(record);
    if (connection->GetKind() == kKindMoc) {
      EditConnectionOf<CHubConnection, config::CHubConnectionDlg>(m_connections,
                                                                  static_cast<CHubConnection*>(connection));
    } else {
      EditConnectionOf<CMesConnection, config::CMesConnectionDlg>(m_connections,
                                                                  static_cast<CMesConnection*>(connection));
    }
    return;
  }
  auto* item = static_cast<COracleItem*>(record);
  COracleConnection* connection = item->GetConnection();
  if (connection == nullptr) return;
  const auto dialog = ItemDialog(*connection, item, item->GetKind());
  if (dialog->DoModal() != IDOK) return;
  COracleItemTable& items = connection->Items();
  {
    std::lock_guard lock(items.Guard());
    items.Remove(item);
    ApplyItem(*item, *dialog);
    items.Add(item);
  }
  config::NotifyWindow(kRecordChanged, item);
}

}  // namespace nx::oralink
