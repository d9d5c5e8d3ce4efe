/*
 * Builds the three settings pages of a device and the dialog that edits one data area.
 * AssignDevicePage picks a page class by index, and the pages all work on one CFocasDeviceProp.
 * Each page edits a copy of its own and writes it back in Apply, when a wizard page is left or
 * when a property sheet applies. Before writing, a page reads the stored settings again, so it
 * replaces just its own fields and keeps what the other pages wrote. The slave box reaches the
 * data areas page through the pending slave flag in the shared object, before anything is stored.
 */
#include "drivers/ge/drv_focas_tcp/pages/device_pages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ge/drv_focas_tcp/device_prop.h"
#include "drivers/ge/drv_focas_tcp/focas_library.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/ge/drv_focas_tcp/pages/page_ids.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"

namespace nx::focas_tcp::pages {
namespace {

constexpr UINT kMaxPort = 65535;
constexpr int kMaxAddress = 7999;
constexpr std::array<UINT, 5> kRequestSizes = {32, 64, 128, 256, 512};
// Indexed by the memory type list's position, so the order must match the items R and E that
// OnInitDialog fills in.
constexpr std::array<std::int16_t, 2> kMemoryTypes = {kAreaR, kAreaE};

// What every page of the driver shares: its device's settings object, whether the device is
// in use, and the wizard's buttons.
class CFocasDevicePage : public CDriverPropertyPage {
 public:
  // The static_cast relies on AssignDevicePage having checked the type of customProp before it
  // makes a page.
  CFocasDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
      : CDriverPropertyPage(entry, wizardTemplate, propertyTemplate, help),
        prop_(*static_cast<CFocasDeviceProp*>(entry->customProp)),
        shown_(prop_.Get()) {}

  // In a property sheet the fixed values are taken again only while the device is in use;
  // otherwise edits made before switching pages stay. The controls are filled before the rules
  // run, because a page's rules may read a control's state, as those of the slave box do.
  BOOL OnSetActive() override {
    if (IsWizardPage()) {
      if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    } else if (InUse()) {
      Reload();
      SetModifiedFlag(FALSE);
    }
    UpdateData(FALSE);
    ApplyControlRules();
    return TRUE;
  }

  // Returning FALSE on a failed exchange keeps the page in front. A wizard page stores its values
  // each time it is left, so the next page finds them in the shared object; a property page waits
  // for OnApply.
  BOOL OnKillActive() override {
    if (!UpdateData(TRUE)) return FALSE;
    if (IsWizardPage()) Apply();
    return TRUE;
  }

  BOOL OnApply() override {
    if (!IsWizardPage()) {
      // Apply still runs after the message, since it writes what may change during use. Reload and
      // UpdateData then put the refused value back on the page. With port 9001 and size 64 entered
      // over a stored 256, the port is stored and the list returns to 256.
      if (InUse() && ChangedWhatUseFixes()) {
        FwMessageBox(nx::framework_strings::kPageInUse);
        Apply();
        Reload();
        UpdateData(FALSE);
        ApplyControlRules();
      } else {
        Apply();
      }
    }
    SetModifiedFlag(FALSE);
    return TRUE;
  }

 protected:
  // Without a device the page counts as not in use, so its values can be stored.
  bool InUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }
  // Gives -1 without a device, without a model name, or for a name that is not in the model list.
  int Model() const {
    CDevice* device = Entry().device;
    return device != nullptr && device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  }
  // Makes a user's change in any of these controls call OnControlChanged. Each kind of control
  // reports a change with its own notification code, hence the three lists.
  void Track(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits,
             std::initializer_list<UINT> lists) {
    for (UINT id : checkBoxes) HandleNotification(BN_CLICKED, id, [this] { OnControlChanged(); });
    for (UINT id : edits) HandleNotification(EN_CHANGE, id, [this] { OnControlChanged(); });
    for (UINT id : lists) HandleNotification(CBN_SELCHANGE, id, [this] { OnControlChanged(); });
  }
  void Enable(UINT id, bool enable) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
  }
  // Clears the list first, so filling it again adds no duplicates. The order of the items matters,
  // because the exchanges work with list positions.
  void Fill(UINT id, std::initializer_list<const WCHAR*> items) {
    if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id))) {
      list->ResetContent();
      for (const WCHAR* item : items) list->AddString(item);
    }
  }

  // Whether the page changed a value that may not change while the device is in use.
  virtual bool ChangedWhatUseFixes() { return IsModified() != FALSE; }
  // The values the page takes again from the settings object while the device is in use.
  virtual void Reload() = 0;
  // Writes the page's values through the object's setters (an in-use device keeps them).
  virtual void Apply() = 0;
  // Enables or disables controls by the state of the page and the device. Overrides may read the
  // controls, so call it after they were filled.
  virtual void ApplyControlRules() {}

  // The settings object is shared by the pages of the device, while shown_ is one page's own copy.
  // An edit stays in shown_ until Apply writes it.
  CFocasDeviceProp& prop_;
  DeviceSettings shown_;
};

// Port and request size; the port may change while the device is in use.
class CFocasCommPage final : public CFocasDevicePage {
 public:
  explicit CFocasCommPage(CDriverPageEntry* entry) : CFocasDevicePage(entry, kCommWizard, kCommProperty, kCommHelp) {
    Track({}, {kPort}, {kRequestSize});
  }

  // The list is filled before the base initialises the page, as a position can be selected only
  // once its item exists.
  BOOL OnInitDialog() override {
    Fill(kRequestSize, {u"32", u"64", u"128", u"256", u"512"});
    return CFocasDevicePage::OnInitDialog();
  }

  LRESULT OnWizardNext() override { return kUnsolicitedWizard; }
  LRESULT OnWizardBack() override { return static_cast<LRESULT>(Entry().previousTemplate); }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    UINT port = shown_.port;
    DDX_Text(dx, kPort, port);
    DDV_MinMaxUInt(dx, port, 0, kMaxPort);
    shown_.port = port;
    // A stored size that is not in the list shows as position 3, which is 256. A size of 128 is
    // found at position 2.
    int index = 3;
    for (std::size_t i = 0; i < kRequestSizes.size(); ++i) {
      if (kRequestSizes[i] == shown_.maxRequestSize) index = static_cast<int>(i);
    }
    DDX_CBIndex(dx, kRequestSize, index);
    // With nothing selected the position is -1, and the size keeps its value instead of indexing
    // outside the array.
    if (index >= 0 && index < static_cast<int>(kRequestSizes.size())) shown_.maxRequestSize = kRequestSizes[index];
  }
  bool ChangedWhatUseFixes() override { return shown_.maxRequestSize != prop_.Get().maxRequestSize; }
  void Reload() override { shown_.maxRequestSize = prop_.Get().maxRequestSize; }
  // The port goes through its own setter first, so it is written even while the device is in use.
  // The request size follows only when it is not. The settings are read afresh for that, because
  // shown_ may hold old values of fields that belong to other pages.
  void Apply() override {
    prop_.SetPort(shown_.port);
    if (InUse()) return;
    DeviceSettings stored = prop_.Get();
    stored.port = shown_.port;
    stored.maxRequestSize = shown_.maxRequestSize;
    prop_.Set(stored);
  }
  void ApplyControlRules() override { Enable(kRequestSize, IsWizardPage() || !InUse()); }
};

// Whether another slave device of this driver has the device's IP address; shows 2580 when one
// has. Only while the pending slave flag is set.
bool SlaveAddressUnique(CFocasDeviceProp& prop, CDevice* device) {
  // Tests the pending flag rather than the stored one, so the caller must set the flag from the
  // box first; with it clear, no device is compared.
  if (!prop.PendingSlave() || device == nullptr) return true;
  const std::u16string id = device->GetStringId() != nullptr ? device->GetStringId() : u"";
  // Both loops count up until the framework returns null for the index, so the search covers the
  // devices of every channel, not just this device's own.
  for (int c = 0; CChannel* channel = FwGetChannel(c); ++c) {
    for (int d = 0; CDevice* other = channel->GetDevice(d); ++d) {
      if (other == device) continue;
      // The cast gives null for a device whose settings are of another type, which leaves out
      // devices of other drivers.
      auto* otherProp = dynamic_cast<CFocasDeviceProp*>(other->GetCustomProp());
      if (otherProp == nullptr || otherProp->Get().slave == 0) continue;
      if (other->GetStringId() == nullptr || id != other->GetStringId()) continue;
      CString name;
      name.Format(u"%s.%s", channel->GetName(), other->GetName());
      FwMessageBox(kSlaveAddressUsed, static_cast<const WCHAR*>(name));
      return false;
    }
  }
  return true;
}

// The slave device switch and the transfer control of a slave device.
class CFocasUnsolicitedPage final : public CFocasDevicePage {
 public:
  explicit CFocasUnsolicitedPage(CDriverPageEntry* entry)
      : CFocasDevicePage(entry, kUnsolicitedWizard, kUnsolicitedProperty, kUnsolicitedHelp) {
    Track({kSlaveDevice}, {kServerPort, kStartAddress, kRetries, kTimeout, kAliveTime}, {kMemoryType});
    // Replaces the tracking of the box: the click marks the page changed here.
    HandleNotification(BN_CLICKED, kSlaveDevice, [this] {
      OnControlChanged();
      UpdateBox();
      ApplyControlRules();
    });
  }

  // Starts the pending flag from the stored setting, so the data areas page has the right state
  // even if the box is never clicked.
  BOOL OnInitDialog() override {
    Fill(kMemoryType, {u"R", u"E"});
    shown_ = prop_.Get();
    prop_.SetPendingSlave(shown_.slave != 0);
    return CFocasDevicePage::OnInitDialog();
  }

  // Checks the slave settings before the page may be left, then publishes the box through the
  // pending flag. The data areas page enables its controls by that flag when it becomes active.
  // The address is not compared here but in OnWizardNext and OnApply.
  BOOL OnKillActive() override {
    if (!UpdateData(TRUE) || !SlaveSettingsValid()) return FALSE;
    prop_.SetPendingSlave(shown_.slave != 0);
    if (IsWizardPage()) Apply();
    return TRUE;
  }

  // A property sheet's OK may apply the page in front without leaving it: the page's data
  // were taken, and its checks run here too.
  BOOL OnApply() override {
    if (!IsWizardPage()) {
      if (!SlaveSettingsValid()) return FALSE;
      // Must come before the address check, which passes at once while the flag is clear.
      prop_.SetPendingSlave(shown_.slave != 0);
      if (!SlaveAddressUnique(prop_, Entry().device)) return FALSE;
    }
    return CFocasDevicePage::OnApply();
  }

  // A result of -1 keeps the wizard on this page, so the user can clear the box or go back.
  LRESULT OnWizardNext() override {
    return SlaveAddressUnique(prop_, Entry().device) ? static_cast<LRESULT>(kDataAreasWizard) : -1;
  }
  LRESULT OnWizardBack() override { return kCommWizard; }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    bool slave = shown_.slave != 0;
    DDX_Check(dx, kSlaveDevice, slave);
    // The numbers are exchanged as UINT and narrowed only after the range checks. A port of 70000
    // is thus refused; narrowed first, it would become 4464 and pass.
    UINT port = shown_.serverPort;
    UINT start = shown_.startAddress;
    UINT retries = shown_.retries;
    UINT timeout = shown_.timeout;
    UINT alive = shown_.aliveTime;
    int type = shown_.memoryType == kAreaE ? 1 : 0;
    DDX_Text(dx, kServerPort, port);
    DDX_Text(dx, kStartAddress, start);
    DDX_Text(dx, kRetries, retries);
    DDX_Text(dx, kTimeout, timeout);
    DDX_Text(dx, kAliveTime, alive);
    DDX_CBIndex(dx, kMemoryType, type);
    // Everything below is for reading the controls back; filling them ends here.
    if (!dx->m_bSaveAndValidate) return;
    shown_.slave = slave ? 1 : 0;
    if (!slave) return;  // unchecked, the page keeps the object's values
    // The ranges are checked only for a slave device, so a number left in a disabled field can't
    // block the page.
    DDV_MinMaxUInt(dx, port, 0, kMaxPort);
    DDV_MinMaxUInt(dx, start, 0, kMaxAddress);
    DDV_MinMaxUInt(dx, retries, 0, 10);
    DDV_MinMaxUInt(dx, timeout, 0, 30);
    DDV_MinMaxUInt(dx, alive, 0, 30);
    shown_.serverPort = static_cast<std::uint16_t>(port);
    shown_.startAddress = static_cast<std::uint16_t>(start);
    shown_.retries = static_cast<std::uint16_t>(retries);
    shown_.timeout = static_cast<std::uint16_t>(timeout);
    shown_.aliveTime = static_cast<std::uint16_t>(alive);
    // Any position other than 1, including no selection, gives R.
    shown_.memoryType = kMemoryTypes[static_cast<std::size_t>(type == 1 ? 1 : 0)];
  }
  void Reload() override {
    shown_ = prop_.Get();
    prop_.SetPendingSlave(shown_.slave != 0);
  }
  // With the box cleared only the slave flag is written, and the port, address and times stay
  // stored for when the device becomes a slave again.
  void Apply() override {
    if (InUse()) return;
    DeviceSettings stored = prop_.Get();
    stored.slave = shown_.slave;
    if (shown_.slave != 0) {
      stored.serverPort = shown_.serverPort;
      stored.memoryType = shown_.memoryType;
      stored.startAddress = shown_.startAddress;
      stored.retries = shown_.retries;
      stored.timeout = shown_.timeout;
      stored.aliveTime = shown_.aliveTime;
    }
    prop_.Set(stored);
  }
  // On a model without unsolicited messages the box is cleared together with the pending flag,
  // which also disables the data areas page. The other fields need both an enabled and a checked
  // box, so clicking it switches them at once.
  void ApplyControlRules() override {
    const bool boxEnabled = IsUnsolicitedModel(Model()) && !InUse();
    if (!IsUnsolicitedModel(Model())) {
      CheckDlgButton(static_cast<int>(kSlaveDevice), BST_UNCHECKED);
      prop_.SetPendingSlave(false);
    }
    Enable(kSlaveDevice, boxEnabled);
    const bool rest = boxEnabled && IsDlgButtonChecked(static_cast<int>(kSlaveDevice)) == BST_CHECKED;
    for (UINT id : {kServerPort, kStartAddress, kMemoryType, kRetries, kTimeout, kAliveTime}) Enable(id, rest);
  }

 private:
  // Takes the box into shown_ on the click itself, without a full exchange that would also check
  // the numbers.
  void UpdateBox() { shown_.slave = IsDlgButtonChecked(static_cast<int>(kSlaveDevice)) == BST_CHECKED ? 1 : 0; }
  // A slave device's timeout is at least its alive time, and the library has the unsolicited
  // calls; says which is not so.
  bool SlaveSettingsValid() {
    if (shown_.slave == 0) return true;
    // Equal times pass: with an alive time of 5, a timeout of 5 is accepted and 4 is refused.
    if (shown_.timeout < shown_.aliveTime) {
      FwMessageBox(kTimeoutBelowAliveTime);
      return false;
    }
    if (!Library().HasUnsolicited()) {
      FwMessageBox(kNoUnsolicitedLibrary);
      return false;
    }
    return true;
  }
};

// One data area: its PMC type, start and end, checked against the area's maximum size.
class CFocasDataAreaDialog final : public CDialog {
 public:
  // The number counts from 1 and decides the maximum size that the area is checked against. The
  // dialog works on a copy of the area, which the caller reads back only after OK.
  CFocasDataAreaDialog(CWnd* parent, int number, DataArea area)
      : CDialog(kDataAreaDialog, parent), m_number(number), m_area(area) {
    HandleNotification(BN_CLICKED, kAreaHelp, [] { FwShowHelp(1, kDataAreasHelp); });
  }

  BOOL OnInitDialog() override {
    if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kAreaType))) {
      // Types are added in the order of their codes, so a list position is the area code itself,
      // such as 9 for D, and the exchange needs no conversion.
      for (int type = 0; type < kPmcAreaCount; ++type) list->AddString(PmcTypeName(type));
    }
    return CDialog::OnInitDialog();
  }

  const DataArea& Area() const { return m_area; }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    int type = m_area.type;
    // A negative stored address shows as 0; converted directly to UINT it would become a huge
    // number.
    UINT start = static_cast<UINT>(std::max<int>(m_area.start, 0));
    UINT end = static_cast<UINT>(std::max<int>(m_area.end, 0));
    DDX_CBIndex(dx, kAreaType, type);
    DDX_Text(dx, kAreaStart, start);
    DDV_MinMaxUInt(dx, start, 0, kMaxAddress);
    DDX_Text(dx, kAreaEnd, end);
    DDV_MinMaxUInt(dx, end, 0, kMaxAddress);
    if (!dx->m_bSaveAndValidate) return;
    // Must precede the size check, whose unsigned subtraction would wrap: 100 to 99 would count as
    // 0 bytes and pass.
    if (end < start) {
      FwMessageBox(kEndBeforeStart);
      dx->Fail();
    }
    // Both ends belong to the area, hence the added 1. With a maximum of 1414, the range 100 to
    // 1513 just fits and 0 to 1414 is one byte too large.
    const int maximum = DeviceSettings::MaxAreaSize(m_number);
    if (static_cast<int>(end - start + 1) > maximum) {
      FwMessageBox(kAreaTooLarge, m_number, maximum);
      dx->Fail();
    }
    m_area = {static_cast<std::int16_t>(type), static_cast<std::int16_t>(start), static_cast<std::int16_t>(end)};
  }

 private:
  const int m_number;
  DataArea m_area;
};

// The area the user gives in the dialog for area `number`, or nothing when cancelled. The
// dialog's template is the driver module's.
std::optional<DataArea> AskArea(CWnd* parent, int number, DataArea area) {
  // Declared before the dialog, so the driver's resources stay selected for as long as the dialog
  // exists.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CFocasDataAreaDialog dialog(parent, number, area);
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.Area();
}

// The slave device's data areas, a row each, edited through the data area dialog.
class CFocasDataAreasPage final : public CFocasDevicePage {
 public:
  // A click in the list only refreshes the buttons, since Edit and Remove depend on a selection. A
  // double click edits directly and relies on Edit to ignore a click that leaves no row selected.
  explicit CFocasDataAreasPage(CDriverPageEntry* entry)
      : CFocasDevicePage(entry, kDataAreasWizard, kDataAreasProperty, kDataAreasHelp) {
    HandleNotification(BN_CLICKED, kAddArea, [this] { Add(); });
    HandleNotification(BN_CLICKED, kEditArea, [this] { Edit(); });
    HandleNotification(BN_CLICKED, kRemoveArea, [this] { Remove(); });
    HandleNotification(NM_CLICK, kAreaList, [this] { ApplyControlRules(); });
    HandleNotification(NM_DBLCLK, kAreaList, [this] { Edit(); });
  }

  BOOL OnInitDialog() override {
    const BOOL result = CFocasDevicePage::OnInitDialog();
    if (CListCtrl* list = List()) {
      CRect box;
      list->GetClientRect(&box);
      for (int column = 0; column < 4; ++column) {
        CString title;
        // The titles are loaded by adding the column to the first ID, so the four column IDs must
        // stay consecutive and in column order.
        title.LoadString(kColumnArea + static_cast<UINT>(column));
        list->InsertColumn(column, title, LVCFMT_CENTER, box.Width() / 4);
      }
      list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    }
    // The stored count is limited to the size of the array, so a larger count can't read past its
    // end.
    m_rows.assign(shown_.areas.begin(), shown_.areas.begin() + std::min<int>(shown_.areaCount, kMaxDataAreas));
    ShowRows(0);
    // Runs again because the rows and the selection exist only now, and the buttons depend on
    // both.
    ApplyControlRules();
    return result;
  }

  LRESULT OnWizardNext() override { return static_cast<LRESULT>(Entry().nextTemplate); }
  LRESULT OnWizardBack() override { return kUnsolicitedWizard; }

 protected:
  void Reload() override {}
  // The array is emptied first, so removed rows leave no old values behind the new count. The copy
  // relies on m_rows holding at most kMaxDataAreas entries, which the disabled Add button ensures.
  void Apply() override {
    if (InUse()) return;
    DeviceSettings stored = prop_.Get();
    stored.areaCount = static_cast<std::uint16_t>(m_rows.size());
    stored.areas = {};
    std::copy(m_rows.begin(), m_rows.end(), stored.areas.begin());
    prop_.Set(stored);
  }
  void ApplyControlRules() override {
    // Uses the pending flag, so checking the slave box on the page before enables the list
    // although nothing has been stored yet.
    const bool editable = !InUse() && prop_.PendingSlave();
    const bool selected = Selected() >= 0;
    Enable(kAreaList, editable);
    Enable(kAddArea, editable && m_rows.size() < kMaxDataAreas);
    Enable(kEditArea, editable && selected);
    Enable(kRemoveArea, editable && selected);
  }

 private:
  CListCtrl* List() { return GetDlgItemAs<CListCtrl>(static_cast<int>(kAreaList)); }

  // The list allows several selected rows. The one that also has the focus wins, then the first
  // selected one; -1 means none.
  int Selected() {
    CListCtrl* list = List();
    if (list == nullptr) return -1;
    for (int row = 0; row < list->GetItemCount(); ++row) {
      if ((list->GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0 &&
          (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) {
        return row;
      }
    }
    for (int row = 0; row < list->GetItemCount(); ++row) {
      if ((list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) return row;
    }
    return -1;
  }

  // Rebuilds the list from m_rows, so list row and vector index always agree. Area numbers are
  // positions: when the first area is removed, the second becomes area 1. A position outside the
  // rows, such as -1 for an empty list, selects nothing.
  void ShowRows(int select) {
    CListCtrl* list = List();
    if (list == nullptr) return;
    list->DeleteAllItems();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
      CString number;
      number.Format(u"%d", static_cast<int>(i + 1));
      const int row = list->InsertItem(static_cast<int>(i), number);
      list->SetItemText(row, 1, PmcTypeName(m_rows[i].type));
      CString start;
      start.Format(u"%d", static_cast<int>(m_rows[i].start));
      list->SetItemText(row, 2, start);
      CString end;
      end.Format(u"%d", static_cast<int>(m_rows[i].end));
      list->SetItemText(row, 3, end);
    }
    if (select >= 0 && select < static_cast<int>(m_rows.size())) {
      list->SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
  }

  void Add() {
    // The new area takes the next number, which decides its maximum size before it is part of
    // m_rows.
    const int number = static_cast<int>(m_rows.size()) + 1;
    const std::optional<DataArea> area = AskArea(this, number, {kAreaD, 0, 0});
    if (!area) return;
    m_rows.push_back(*area);
    ShowRows(static_cast<int>(m_rows.size()) - 1);
    ApplyControlRules();
    OnControlChanged();
  }

  // Replaces the row in place, so its number and the selection stay and the buttons need no
  // refresh.
  void Edit() {
    const int row = Selected();
    if (row < 0) return;
    const std::optional<DataArea> area = AskArea(this, row + 1, m_rows[static_cast<std::size_t>(row)]);
    if (!area) return;
    m_rows[static_cast<std::size_t>(row)] = *area;
    ShowRows(row);
    OnControlChanged();
  }

  void Remove() {
    CListCtrl* list = List();
    if (list == nullptr) return;
    int last = -1;
    // Goes from the bottom up, so an erased row does not shift those still to be visited. The
    // control keeps its rows until ShowRows, so its positions stay valid meanwhile. At the end,
    // last is the topmost removed row.
    for (int row = list->GetItemCount() - 1; row >= 0; --row) {
      if ((list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
      m_rows.erase(m_rows.begin() + row);
      last = row;
    }
    if (last < 0) return;
    // Selects the row that moved up, or the new last one. Removing rows 3 and 4 of five, counted
    // from 0, leaves three rows and selects row 2.
    ShowRows(std::min(last, static_cast<int>(m_rows.size()) - 1));
    ApplyControlRules();
    OnControlChanged();
  }

  // The areas as edited on the page; they reach the settings only through Apply.
  std::vector<DataArea> m_rows;
};

}  // namespace

// The type check here is what makes the static_cast in the page constructor valid. A null entry or
// foreign settings give 0 and no page.
int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CFocasDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CFocasCommPage(entry);  // the page stores itself in the entry
      return 1;
    case 1:
      new CFocasUnsolicitedPage(entry);
      return 1;
    case 2:
      new CFocasDataAreasPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::focas_tcp::pages
