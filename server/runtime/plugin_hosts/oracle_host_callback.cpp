#include "server/runtime/plugin_hosts/oracle_host_callback.h"

#include "common/contract/tag.h"
#include "platform/sync/message_window.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/plugin_help.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {

CString ConnectorEventText(const WCHAR* text, const WCHAR* displayName) {
  CString result(text);
  const int placeholder = result.Find(u"%s");
  if (placeholder >= 0) result = result.Left(placeholder) + displayName + result.Mid(placeholder + 2);
  return result;
}

BOOL COracleHostCallback::BrowseItem(HWND parent, CString* itemId) {
  if (itemId == nullptr) return FALSE;
  CString path;
  if (m_server.BrowseTag(parent, path)) *itemId = path;
  return !itemId->IsEmpty();
}

BOOL COracleHostCallback::GetItemInfo(const WCHAR* itemId, VARTYPE* type, BOOL* unavailable) {
  if (type == nullptr || unavailable == nullptr) return FALSE;
  *type = VT_EMPTY;
  *unavailable = FALSE;
  if (itemId == nullptr || *itemId == 0) return FALSE;
  if (CTag* tag = m_server.FindConfiguredTag(itemId)) {
    *type = DataTypeToVarType(tag->GetRawDataType());
    return TRUE;
  }
  ComputedTagInfo computed;
  if (!m_server.FindComputedTag(itemId, computed)) return FALSE;
  *type = DataTypeToVarType(computed.dataType);
  *unavailable = computed.valid ? FALSE : TRUE;
  return TRUE;
}

BOOL COracleHostCallback::AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate, BOOL* rejected,
                                  CString* description) {
  if (type == nullptr || scanRate == nullptr || rejected == nullptr) return FALSE;
  *type = VT_EMPTY;
  *rejected = FALSE;
  ItemRequest request;
  request.scanRate = *scanRate;
  if (itemId == nullptr || !m_server.ResolveItem(itemId, request, item)) {
    LogEventById(kMsgOracleItemFailed, itemId != nullptr ? itemId : u"");
    return FALSE;
  }
  *rejected = request.rejected;
  *type = DataTypeToVarType(request.dataType);
  if (request.configuredTag != nullptr) {
    *scanRate = request.configuredTag->GetScanRate();
    if (description != nullptr) *description = request.configuredTag->GetDescription();
  }
  ComputedTagInfo computed;
  if (m_server.GetItemComputedTag(item, computed)) {
    if (!computed.valid) *rejected = TRUE;
    if (description != nullptr) *description = computed.description;
  }
  return TRUE;
}

BOOL COracleHostCallback::ReleaseItem(CItem* item) { return m_server.ReleaseItem(item); }
BOOL COracleHostCallback::ActivateItem(CItem* item, BOOL active) { return m_server.ActivateItem(item, active); }

BOOL COracleHostCallback::IsComputedTagItem(CItem* item) {
  ComputedTagInfo computed;
  return item != nullptr && m_server.GetItemComputedTag(item, computed);
}

BOOL COracleHostCallback::GetComplexTagElements(CItem* item, CStringArray* names) {
  ComputedTagInfo computed;
  if (item == nullptr || names == nullptr || !m_server.GetItemComputedTag(item, computed) || !computed.valid ||
      !computed.complex)
    return FALSE;
  *names = computed.elementNames;
  return TRUE;
}

void COracleHostCallback::ShowHelp(HWND window, UINT command, DWORD data) {
  if (IsWindow(window)) ShowPlugInHelp(window, m_helpPath, command, data);
}

void COracleHostCallback::LogEvent(int type, const WCHAR* text) {
  LogDriverEvent(type, ConnectorEventText(text != nullptr ? text : u"", m_displayName), m_displayName);
}

}  // namespace nx::plugins
