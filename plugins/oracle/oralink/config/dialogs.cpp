/*
 * Runs the modal dialogs for connections and items on top of MFC-style data exchange. Each
 * constructor copies the edited record's values into members, initialization puts them into the
 * controls, and OK reads them back, checks them and ends the dialog. The record itself is not
 * written here before the caller uses Apply or reads the members. A shared modified flag, set by
 * control notifications and cleared once the controls are filled, decides whether OK counts as a
 * change. Base classes handle the common fields, and virtual methods let each kind add its own
 * checks and help page.
 */
#include "plugins/oracle/oralink/config/dialogs.h"

#include "common/contract/plugin_host_callbacks.h"
#include "platform/text/numbers.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "plugins/oracle/oralink/config/resources.h"
#include "plugins/oracle/oralink/messages.h"
#include "plugins/oracle/oralink/oracle_plugin.h"
#include "plugins/oracle/oralink/time_zones.h"

namespace nx::oralink::config {
namespace {

// Nine digits reach at most 999,999,999, which still fits a 32-bit DWORD.
constexpr int kMaxRateCharacters = 9;
// The position is the value of m_dataUpdates, so the two texts cannot change places alone.
constexpr const WCHAR* kDataUpdateChoices[] = {u"Send only good quality updates to MOC",
                                               u"Send all updates (including bad quality notifications) to MOC"};
// The position doubles as the CRate resolution, both when the unit is selected and when it is read
// back; a new unit has to keep the two in step.
constexpr const WCHAR* kUnits[] = {u"milliseconds", u"seconds", u"minutes", u"hours", u"days"};

void Refuse(const CString& message) { AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION); }

void ShowPluginHelp(UINT context) {
  if (COraclePlugin* plugin = COraclePlugin::Instance()) plugin->ShowHelp(HELP_CONTEXT, context);
}

// Null both without a plugin and when the plugin has no host; callers have to expect it.
IOracleHostCallback* Host() {
  COraclePlugin* plugin = COraclePlugin::Instance();
  return plugin != nullptr ? plugin->Host() : nullptr;
}

}  // namespace

// Connection dialogs.

COracleConnectionDlg::COracleConnectionDlg(UINT templateId, const CTable& connections, COracleConnection* edited,
                                           CWnd* parent)
    : CDialog(templateId, parent), m_connections(connections), m_edited(edited) {
  if (edited != nullptr) {
    m_name = edited->GetName();
    m_userName = edited->GetUserName();
    m_password = edited->GetPassword();
    m_connectString = edited->GetConnectionString();
    m_enabled = edited->IsEnabled() ? 1 : 0;
  }
  // The base registers the controls of both kinds. A control that a dialog's template lacks sends
  // no notification, so its handler stays idle.
  for (UINT id : {kNameControl, kUserNameControl, kPasswordControl, kConnectStringControl, kApplicationUserControl})
    HandleNotification(EN_CHANGE, id, [this] { MarkModified(); });
  HandleNotification(BN_CLICKED, kEnabledControl, [this] { MarkModified(); });
  for (UINT id : {kTimeZoneControl, kDataUpdatesControl})
    HandleNotification(CBN_SELCHANGE, id, [this] { MarkModified(); });
  // The help number is asked for when the button is pressed, not here: HelpContext is pure virtual
  // and the derived part does not exist yet during this constructor.
  HandleCommand(kHelpButton, [this] { ShowPluginHelp(HelpContext()); });
}

BOOL COracleConnectionDlg::OnInitDialog() {
  // Subclassed before the base fills the controls, so the character filter is in place from the
  // start.
  m_nameEdit.SubclassDlgItem(kNameControl, this);
  CDialog::OnInitDialog();
  // Filling the edit controls raises change notifications, which would otherwise leave an
  // untouched dialog marked as modified.
  m_modified = false;
  return TRUE;
}

void COracleConnectionDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kNameControl), m_name);
  DDX_Text(dx, static_cast<int>(kUserNameControl), m_userName);
  DDX_Text(dx, static_cast<int>(kPasswordControl), m_password);
  DDX_Text(dx, static_cast<int>(kConnectStringControl), m_connectString);
  DDX_CheckFlag(dx, static_cast<int>(kEnabledControl), m_enabled);
}

void COracleConnectionDlg::OnOK() {
  if (!m_modified) {
    EndDialog(IDCANCEL);
    return;
  }
  if (!UpdateData(TRUE)) return;
  // The edited record goes along with the name, null for a new one, so the check knows which entry
  // the name is meant for.
  const CString refusal = CheckConnectionName(m_connections, m_name, m_edited);
  if (!refusal.IsEmpty()) {
    Refuse(refusal);
    return;
  }
  // The kind's fields come last, since their check may show its own message; the dialog ends with
  // IDOK only when every step has passed.
  if (!TakeKindFields()) return;
  EndDialog(IDOK);
}

// Not virtual: the derived versions take their own connection type, call this one first and then
// add their fields. A call through the base class sets the common fields only.
void COracleConnectionDlg::Apply(COracleConnection& connection) const {
  connection.SetName(m_name);
  connection.SetUserName(m_userName);
  connection.SetPassword(m_password);
  connection.SetConnectionString(m_connectString);
  connection.SetEnabled(m_enabled != 0);
}

CHubConnectionDlg::CHubConnectionDlg(const CTable& connections, CHubConnection* edited, CWnd* parent)
    : COracleConnectionDlg(kMocConnectionDialog, connections, edited, parent) {
  if (edited != nullptr) {
    m_timeZone = edited->GetTimeZone();
    // The flag is turned round: good updates only is choice 0, all updates is choice 1. Apply
    // turns it back.
    m_dataUpdates = edited->GetGoodUpdatesOnly() ? 0 : 1;
  }
}

BOOL CHubConnectionDlg::OnInitDialog() {
  COracleConnectionDlg::OnInitDialog();
  m_zones.SubclassDlgItem(kTimeZoneControl, this);
  m_updates.SubclassDlgItem(kDataUpdatesControl, this);
  CStringArray keys;
  CString current;
  EnumTimeZones(keys, current);
  for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
    CString display;
    // A zone without a readable display name is left out of the list, as there would be nothing to
    // choose it by.
    if (!GetTimeZoneDisplayName(keys.GetAt(i), display)) continue;
    m_zones.AddString(display);
    m_zoneKeys[display] = keys.GetAt(i);
  }
  // A new connection starts with the system's current zone.
  if (m_timeZone.IsEmpty()) m_timeZone = current;
  CString display;
  // Looked up by text, so the order in which the combo box keeps its strings does not matter. A
  // zone that is not found leaves nothing selected, and TakeKindFields then keeps the stored key.
  if (GetTimeZoneDisplayName(m_timeZone, display)) m_zones.SetCurSel(m_zones.FindStringExact(-1, display));
  for (const WCHAR* choice : kDataUpdateChoices) m_updates.AddString(choice);
  m_updates.SetCurSel(m_dataUpdates);
  m_modified = false;
  return TRUE;
}

bool CHubConnectionDlg::TakeKindFields() {
  const int zone = m_zones.GetCurSel();
  if (zone >= 0) {
    CString display;
    m_zones.GetLBText(zone, display);
    const auto found = m_zoneKeys.find(display);
    if (found != m_zoneKeys.end()) m_timeZone = found->second;
  }
  // No selection counts as choice 0, good updates only.
  m_dataUpdates = m_updates.GetCurSel() == 1 ? 1 : 0;
  return true;
}

void CHubConnectionDlg::Apply(CHubConnection& connection) const {
  COracleConnectionDlg::Apply(connection);
  connection.SetTimeZone(m_timeZone);
  connection.SetGoodUpdatesOnly(m_dataUpdates == 0);
}

CMesConnectionDlg::CMesConnectionDlg(const CTable& connections, CMesConnection* edited, CWnd* parent)
    : COracleConnectionDlg(kMesConnectionDialog, connections, edited, parent) {
  if (edited != nullptr) m_applicationUserId = edited->GetApplicationUserId();
}

void CMesConnectionDlg::DoDataExchange(CDataExchange* dx) {
  COracleConnectionDlg::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kApplicationUserControl), m_applicationUserId);
}

void CMesConnectionDlg::Apply(CMesConnection& connection) const {
  COracleConnectionDlg::Apply(connection);
  connection.SetApplicationUserId(m_applicationUserId);
}

// Item dialogs.

COracleItemDlg::COracleItemDlg(UINT templateId, const CTable& items, COracleItem* edited, CWnd* parent)
    : CDialog(templateId, parent), m_items(items), m_edited(edited) {
  if (edited != nullptr) m_reference = edited->GetReference();
  // The reference is common to both kinds; the rate and unit controls are used by the MES dialog
  // alone.
  for (UINT id : {kReferenceControl, kExpireRateControl}) HandleNotification(EN_CHANGE, id, [this] { MarkModified(); });
  HandleNotification(CBN_SELCHANGE, kExpireUnitControl, [this] { MarkModified(); });
  HandleCommand(kBrowseControl, [this] { OnBrowse(); });
  HandleCommand(kHelpButton, [this] { ShowPluginHelp(HelpContext()); });
}

BOOL COracleItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_modified = false;
  return TRUE;
}

void COracleItemDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kReferenceControl), m_reference);
}

void COracleItemDlg::OnBrowse() {
  IOracleHostCallback* host = Host();

  if (host == nullptr) return;
  // Takes over what has been typed so far, so the host's browser starts from it. A cancelled
  // browse leaves that text as it is.
  UpdateData(TRUE);
  CString chosen = m_reference;
  if (!host->BrowseItem(m_hWnd, &chosen)) return;
  m_reference = chosen;
  UpdateData(FALSE);
  // Set explicitly, so that OK accepts the chosen reference whether or not writing it into the
  // control raised a notification.
  m_modified = true;
}

void COracleItemDlg::OnOK() {
  if (!m_modified) {
    EndDialog(IDCANCEL);
    return;
  }
  if (!UpdateData(TRUE)) return;
  // The host is asked first, then the item table, and only the first refusal is shown.
  CString refusal = CheckWithHost(m_reference);
  if (refusal.IsEmpty()) refusal = CheckItemReference(m_items, m_reference, m_edited);
  if (!refusal.IsEmpty()) {
    Refuse(refusal);
    return;
  }
  if (!TakeKindFields()) return;
  EndDialog(IDOK);
}

CHubItemDlg::CHubItemDlg(const CTable& items, CHubItem* edited, CWnd* parent)
    : COracleItemDlg(kMocItemDialog, items, edited, parent) {}

CString CHubItemDlg::CheckWithHost(const CString& reference) {
  IOracleHostCallback* host = Host();
  // Without a host nothing can be verified, so the reference passes.
  if (host == nullptr) return {};
  VARTYPE type = VT_EMPTY;
  BOOL unavailable = FALSE;
  if (host->GetItemInfo(reference, &type, &unavailable)) return {};
  return MessageText(kMsgUnknownMocTag, reference);
}

CMesItemDlg::CMesItemDlg(const CTable& items, CMesItem* edited, CWnd* parent)
    : COracleItemDlg(kMesItemDialog, items, edited, parent) {
  if (edited != nullptr) m_expire = edited->GetExpireRate();
}

// Fills its controls before calling the base, unlike the MOC connection dialog: the base clears
// the modified flag last and so covers the changes made here.
BOOL CMesItemDlg::OnInitDialog() {
  m_rate.SubclassDlgItem(kExpireRateControl, this);
  m_rate.LimitText(kMaxRateCharacters);
  m_units.SubclassDlgItem(kExpireUnitControl, this);
  for (const WCHAR* unit : kUnits) m_units.AddString(unit);
  m_rate.SetValue(m_expire.rate);
  m_units.SetCurSel(static_cast<int>(m_expire.resolution));
  return COracleItemDlg::OnInitDialog();
}

// A complex tag's value is an interface pointer; neither it nor an array can be device data.
CString CMesItemDlg::CheckWithHost(const CString& reference) {
  IOracleHostCallback* host = Host();
  if (host == nullptr) return {};
  VARTYPE type = VT_EMPTY;
  BOOL unavailable = FALSE;
  // A VT_R8 tag passes; an array of them has the type 0x2000 + 5 = 0x2005, carries the VT_ARRAY
  // bit and is refused.
  if (host->GetItemInfo(reference, &type, &unavailable) && type != VT_UNKNOWN && (type & VT_ARRAY) == 0) return {};
  return MessageText(kMsgUnknownMesTag, reference);
}

bool CMesItemDlg::TakeKindFields() {
  CString text;
  m_rate.GetWindowText(text);
  const DWORD rate = nx::text::ParseULong(std::u16string_view(static_cast<const WCHAR*>(text))).value;
  const int unit = m_units.GetCurSel();
  // The list index is the resolution: "30" with index 1 means 30 seconds. Without a selection the
  // unit is minutes.
  const DWORD resolution = unit >= 0 ? static_cast<DWORD>(unit) : CRate::kMinutes;
  const CString refusal = CheckExpireRate(rate, resolution);
  if (!refusal.IsEmpty()) {
    Refuse(refusal);
    return false;
  }
  // Reached only after the check, so a refused entry leaves the earlier rate in place.
  m_expire.Set(rate, resolution);
  return true;
}

}  // namespace nx::oralink::config
