/*
 * Fills two lists with the names and file versions of drivers and plug-ins. OnInitDialog creates
 * the columns before it calls the fill methods, because each row also writes text into column 1.
 * Column widths are restored when the dialog opens and stored when it is destroyed, with kColumns
 * tying each list to its keys.
 */
#include "server/ui/dialogs/version_dialog.h"

#include "platform/ui/app_profile.h"
#include "platform/ui/file_version.h"
#include "platform/ui/list_ctrl.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"
#include "server/ui/dialogs/dialog_ids.h"

namespace nx::configui {
namespace {

// The profile keys of each list's name and version column widths.
struct ColumnKeys {
  int list;
  const char16_t* name;
  const char16_t* version;
};
// Both OnInitDialog and OnDestroy walk this table, so a width is read back under the key it was
// written to. Changing a key makes that column fall back to its default width.
constexpr ColumnKeys kColumns[] = {{kVersionDrivers, u"0", u"1"}, {kVersionPlugins, u"3", u"4"}};

CString VersionOf(const WCHAR* path) {
  CString text;
  nx::ui::CFileVersion(path).Format(text);
  return text;
}

void AddRow(CListCtrl& list, const WCHAR* name, const WCHAR* version) {
  const int row = list.InsertItem(list.GetItemCount(), name);
  list.SetItemText(row, 1, version);
}

}  // namespace

CVersionDlg::CVersionDlg(CDriverTable* drivers, CPlugInManager* plugIns, CWnd* parent)
    : CDialog(kVersionDialog, parent), m_drivers(drivers), m_plugIns(plugIns) {}

BOOL CVersionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CString nameTitle = nx::model::host::ServerText(kTextNameColumn);
  const CString versionTitle = nx::model::host::ServerText(kTextVersionColumn);
  for (const ColumnKeys& keys : kColumns) {
    auto* list = GetDlgItemAs<CListCtrl>(keys.list);
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect client;
    list->GetClientRect(&client);
    // Without stored widths the name column takes two fifths and the version column one fifth: a
    // client width of 503 gives fifth = 100, so 200 and 100.
    const int fifth = client.Width() / 5;
    list->InsertColumn(0, nameTitle, LVCFMT_LEFT, nx::ui::GetAppProfileInt(kSection, keys.name, 2 * fifth));
    list->InsertColumn(1, versionTitle, LVCFMT_LEFT, nx::ui::GetAppProfileInt(kSection, keys.version, fifth));
  }
  FillDrivers();
  FillPlugIns();
  return TRUE;
}

void CVersionDlg::FillDrivers() {
  if (!m_drivers) return;
  auto* list = GetDlgItemAs<CListCtrl>(kVersionDrivers);
  for (int index = 0; index < m_drivers->GetCount(); ++index) {
    CDriver* driver = m_drivers->GetAt(index);
    if (!driver) continue;
    const _tagDRIVERINFO& info = driver->GetDriverInfo();
    CString name = driver->GetDriverName();
    // The family prefix needs both a nonzero ID and a non-empty family name; otherwise the
    // driver's own name stands alone.
    if (info.dwFamilyID != 0 && info.szFamilyName[0] != 0) name.Format(u"%s: %s", info.szFamilyName, info.szName);
    AddRow(*list, name, VersionOf(driver->GetPath()));
  }
}

void CVersionDlg::FillPlugIns() {
  if (!m_plugIns) return;
  auto* list = GetDlgItemAs<CListCtrl>(kVersionPlugins);
  for (int index = 0; index < m_plugIns->GetCount(); ++index) {
    CPlugInHost* plugIn = m_plugIns->GetAt(index);
    const WCHAR* path = plugIn->GetModulePath();
    // The temporary CString from VersionOf lives until this whole statement ends, so its pointer
    // holds during AddRow. Keeping that pointer in a variable first would leave it dangling.
    AddRow(*list, plugIn->GetDisplayName(), path && *path ? static_cast<const WCHAR*>(VersionOf(path)) : u"");
  }
}

void CVersionDlg::OnDestroy() {
  for (const ColumnKeys& keys : kColumns) {
    // The widths are read before the base class handles the destruction, while the list controls
    // still exist.
    auto* list = GetDlgItemAs<CListCtrl>(keys.list);
    nx::ui::WriteAppProfileInt(kSection, keys.name, list->GetColumnWidth(0));
    nx::ui::WriteAppProfileInt(kSection, keys.version, list->GetColumnWidth(1));
  }
  CDialog::OnDestroy();
}

}  // namespace nx::configui
