/*
 * Turns connections and items into clipboard blocks and back. A copy serializes records into a
 * growing memory file, and its detached buffer is what PutOnClipboard takes. A paste opens the
 * clipboard through a scope guard, picks the first block that fits, loads each record into a newly
 * created object and gives that object to the plugin. Until that hand-over the paste code owns the
 * object and deletes it when loading fails.
 */
#include "plugins/oracle/oralink/config/clipboard.h"

#include <cstdint>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/ui/wait_cursor.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace nx::oralink::config {
namespace {

constexpr UINT kBlockGrowBytes = 128;

// Filled by position, so the order must stay that of the ClipboardFormats fields. Windows gives
// the same number to the same name throughout a session, so two processes can exchange these
// blocks.
const ClipboardFormats kFormats{
    RegisterClipboardFormat(u"OracleBrivantHubConnection"),
    RegisterClipboardFormat(u"OracleBrivantMesConnection"),
    RegisterClipboardFormat(u"OracleBrivantHubItem"),
    RegisterClipboardFormat(u"OracleBrivantMesItem"),
};

// Opens the clipboard for the owner window, closing it at the end.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : m_open(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (m_open) CloseClipboard();
  }
  // Not copyable: a second guard over the same opening would close the clipboard twice.
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return m_open; }

 private:
  bool m_open;
};

// Reading the bytes needs the clipboard open, so callers hold an OpenedClipboard around this. An
// absent format gives nothing.
std::optional<std::vector<BYTE>> Block(UINT format) {
  if (!IsClipboardFormatAvailable(format)) return std::nullopt;
  return nx::ui::GetClipboardBytes(format);
}

}  // namespace

const ClipboardFormats& Formats() { return kFormats; }
UINT ConnectionFormat(Kind kind) { return kind == kKindMoc ? kFormats.mocConnection : kFormats.mesConnection; }
UINT ItemFormat(Kind kind) { return kind == kKindMoc ? kFormats.mocItems : kFormats.mesItems; }

std::optional<std::vector<BYTE>> ConnectionBytes(COracleConnection& connection) {
  try {
    CMemFile file(kBlockGrowBytes);
    if (!connection.Save(&file, false)) return std::nullopt;
    return file.Detach();
  } catch (...) {
    return std::nullopt;
  }
}

// The count goes first and a single failed item discards the whole block, so a returned block
// holds as many records as it announces. Three items give the number 3 and then three records; an
// empty list gives four bytes holding 0.
std::optional<std::vector<BYTE>> ItemBytes(const std::vector<COracleItem*>& items) {
  try {
    CMemFile file(kBlockGrowBytes);
    nx::tables::records::Write<std::uint32_t>(&file, static_cast<std::uint32_t>(items.size()));
    for (COracleItem* item : items)
      if (!item->Save(&file, false)) return std::nullopt;
    return file.Detach();
  } catch (...) {
    return std::nullopt;
  }
}

// The old contents go before the new bytes are set, so a failure in the last step does not bring
// them back.
bool PutOnClipboard(UINT format, std::vector<BYTE> bytes) {
  OpenedClipboard clipboard(nullptr);
  if (!clipboard.IsOpen()) return false;
  EmptyClipboard();
  return nx::ui::SetClipboardBytes(format, std::move(bytes));
}

// Asking for a format's presence needs no opened clipboard, so the window's periodic command
// update can call these freely.
bool HoldsConnection(Kind kind) { return IsClipboardFormatAvailable(ConnectionFormat(kind)) != FALSE; }
bool HoldsItems(Kind kind) { return IsClipboardFormatAvailable(ItemFormat(kind)) != FALSE; }

void PasteConnection(COraclePlugin& plugin, Kind kind, const std::vector<BYTE>& bytes) {
  // The memory file works on a writable buffer it does not own; the copy supplies one and,
  // declared first, outlives the file.
  std::vector<BYTE> copy(bytes);
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  COracleConnection* connection = CreateConnection(kind);
  if (connection == nullptr) return;
  try {
    // Throwing sends a reported failure down the same path as an exception from the load, so the
    // connection is deleted in one place.
    if (!connection->Load(&file, false)) throw -1;
  } catch (...) {
    delete connection;
    return;
  }
  // The load takes the records as they come: items of either kind, in any order, a reference
  // twice. They go in again one by one, at their sorted places, as pasted items would: only
  // those of the connection's kind, and the first of each reference.
  COracleItemTable& items = connection->Items();
  // Between the two loops this list alone keeps the items: each is out of the table and must be
  // either added again or deleted.
  std::vector<COracleItem*> loaded;
  while (items.GetCount() > 0) {
    loaded.push_back(static_cast<COracleItem*>(items.GetAt(0)));
    items.RemoveAt(0);
  }
  for (COracleItem* item : loaded) {
    // The order of the tests decides: kind, then duplicate, then the insertion itself. For a MOC
    // connection loaded with MOC "A", MES "B" and MOC "A", the first "A" stays and the other two
    // are deleted.
    if (item->GetKind() != kind || items.Find(item->GetName()) != nullptr || items.Add(item) < 0) delete item;
  }
  plugin.AddObject(nullptr, connection, true);
}

void PasteItems(COraclePlugin& plugin, COracleConnection* connection, Kind kind, const std::vector<BYTE>& bytes) {
  std::vector<BYTE> copy(bytes);
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  try {
    const auto count = nx::tables::records::Read<std::uint32_t>(&file);
    // The count only bounds the loop and reserves nothing. With a count of 5 and two whole
    // records, two items are added, the third load fails and the paste stops there.
    for (std::uint32_t i = 0; i < count; ++i) {
      COracleItem* item = CreateItem(kind);
      if (item == nullptr) return;
      try {
        if (!item->Load(&file, false)) throw -1;
      } catch (...) {
        delete item;
        return;
      }
      plugin.AddObject(connection, item, true);
    }
  } catch (...) {
    // A block too short for its count ends the paste.
  }
}

// A connection block wins over items, even with a connection selected. The guard keeps the
// clipboard open until the pasted records have been added.
void PasteOnTree(COraclePlugin& plugin, HWND owner, COracleConnection* selected) {
  OpenedClipboard clipboard(owner);
  if (!clipboard.IsOpen()) return;
  CWaitCursor wait;
  for (Kind kind : {kKindMoc, kKindMes}) {
    if (auto bytes = Block(ConnectionFormat(kind))) {
      PasteConnection(plugin, kind, *bytes);
      return;
    }
  }
  if (selected == nullptr) return;
  if (auto bytes = Block(ItemFormat(selected->GetKind()))) PasteItems(plugin, selected, selected->GetKind(), *bytes);
}

void PasteInList(COraclePlugin& plugin, HWND owner, COracleConnection* shown) {
  if (shown == nullptr) return;
  OpenedClipboard clipboard(owner);
  if (!clipboard.IsOpen()) return;
  CWaitCursor wait;
  for (Kind kind : {kKindMoc, kKindMes}) {
    if (auto bytes = Block(ItemFormat(kind))) {
      // The kind passed on is the block's, not the shown connection's, so that the items created
      // match the records being read.
      PasteItems(plugin, shown, kind, *bytes);
      return;
    }
  }
}

}  // namespace nx::oralink::config
