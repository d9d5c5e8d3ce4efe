#include "drivers/snmp/drv_snmp/pages/device_pages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/snmp/drv_snmp/pages/mib_pages.h"
#include "drivers/snmp/drv_snmp/pages/page_ids.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::snmp::pages {
namespace {

using Settings = SnmpDeviceSettings;

constexpr int kMaxPort = 65535;
constexpr int kMaxFloor = 2147483646;
constexpr int kMaxCommunity = 256;

// The driver's wizard pages in their order; Next and Back follow it, except where the SNMP
// version decides (the v3 pages) and at the ends (the server's pages).
constexpr std::array<UINT, 9> kWizardOrder = {
    kVersionWizard, kPortWizard,   kCommunityWizard, kModuleImportSettingsWizard, kModulesWizard, kTrapWizard,
    kAnalystWizard, kV3AuthWizard, kV3PrivacyWizard};

bool IsVersion3(CSnmpDeviceProp& prop) { return prop.Get().snmpVersion == kSnmpVersion3; }

// What every page of the driver shares: the device's record and the working copy of its
// settings the controls show, whether the device is in use, the wizard's navigation and the
// helpers that fill and enable controls.
//
// Wizard pages store their values whenever they are left, so that the record always holds
// what the wizard shows; sheet pages store them when the sheet applies.
class CSnmpPage : public CDriverPropertyPage {
 public:
  CSnmpPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD help)
      : CDriverPropertyPage(entry, wizardTemplate, sheetTemplate, help),
        prop_(*static_cast<CSnmpDeviceProp*>(entry->customProp)),
        shown_(prop_.Get()),
        taken_(shown_) {}

  BOOL OnSetActive() override {
    if (IsWizardPage()) {
      if (CPropertySheet* sheet = Sheet()) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
      // A wizard page stored all it showed when it was left; the record may have changed
      // since (the agent discovery of the device ID page sets the community, port and version).
      shown_ = taken_ = prop_.Get();
    }
    Activated();
    UpdateData(FALSE);
    ApplyControlRules();
    return TRUE;
  }

  BOOL OnKillActive() override {
    if (!UpdateData(TRUE)) return FALSE;
    if (IsWizardPage()) Store();
    return TRUE;
  }

  BOOL OnApply() override {
    if (!IsWizardPage()) {
      Store();
      ShowStored();
    }
    SetModifiedFlag(FALSE);
    return TRUE;
  }

  LRESULT OnWizardNext() override { return Present(NextOf(GetTemplateId()), 1); }
  LRESULT OnWizardBack() override { return Present(BackOf(GetTemplateId()), -1); }

 protected:
  bool InUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() > 0; }
  CPropertySheet* Sheet() const { return dynamic_cast<CPropertySheet*>(GetParent()); }

  // The page is about to be shown: the working copy may be brought up to date here.
  virtual void Activated() {}
  // Writes the page's working values to the record.
  virtual void Store() = 0;
  virtual void ApplyControlRules() {}

  void Track(std::initializer_list<UINT> checkBoxes, std::initializer_list<UINT> edits,
             std::initializer_list<UINT> lists) {
    for (UINT id : checkBoxes) HandleNotification(BN_CLICKED, id, [this] { OnControlChanged(); });
    for (UINT id : edits) HandleNotification(EN_CHANGE, id, [this] { OnControlChanged(); });
    for (UINT id : lists) HandleNotification(CBN_SELCHANGE, id, [this] { OnControlChanged(); });
  }
  void Enable(UINT id, bool enable) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
  }
  bool Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
  // The list's entries in the order given: a sorting style of the template is removed first.
  void Fill(UINT id, std::initializer_list<UINT> texts) {
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id));
    if (list == nullptr) return;
    list->ModifyStyle(CBS_SORT, 0);
    list->ResetContent();
    for (UINT text : texts) {
      CString entry;
      entry.LoadString(text);
      list->AddString(entry);
    }
  }
  void Limit(UINT id, int characters) {
    if (auto* edit = GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(characters);
  }
  // A spin button's range; `accelerate` steps by 10 once it has been held for a second.
  void Spin(UINT id, int lower, int upper, bool accelerate = false) {
    auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(id));
    if (spin == nullptr) return;
    spin->SetRange32(lower, upper);
    std::array<UDACCEL, 2> steps{{{0, 1}, {1, 10}}};
    spin->SetAccel(accelerate ? 2 : 1, steps.data());
  }
  // Changes the record's settings as they are now: pages sharing the record keep each
  // other's values.
  void Write(const std::function<void(Settings&)>& change) {
    Settings stored = prop_.Get();
    change(stored);
    prop_.Set(stored);
  }
  // For Write: the page's value of the field when the user changed it on the page; else the
  // record's value stays, which another page or dialog (the agent discovery of the device ID)
  // may have stored meanwhile. The page then holds the value stored.
  template <class T>
  void Take(Settings& stored, T Settings::*field) {
    if (!(shown_.*field == taken_.*field)) stored.*field = shown_.*field;
    shown_.*field = taken_.*field = stored.*field;
  }
  // The record's value of the field, shown again.
  template <class T>
  void Refresh(T Settings::*field) {
    shown_.*field = taken_.*field = prop_.Get().*field;
  }
  // A sheet page that stays open after Apply shows what was stored.
  void ShowStored() {
    if (GetSafeHwnd() == nullptr) return;
    UpdateData(FALSE);
    ApplyControlRules();
  }

  // The controls of the version, port and community pages, which the sheet's communications
  // page has together.
  void InitVersion() { Fill(kVersion, {strings::kVersion1, strings::kVersion2c}); }
  void ExchangeVersion(CDataExchange* dx) {
    // The list offers versions 1 and 2c; a stored version 3 shows no entry and is kept
    // unless another is chosen.
    int index = shown_.snmpVersion == kSnmpVersion1 || shown_.snmpVersion == kSnmpVersion2c ? shown_.snmpVersion : -1;
    DDX_CBIndex(dx, static_cast<int>(kVersion), index);
    if (dx->m_bSaveAndValidate && (index == kSnmpVersion1 || index == kSnmpVersion2c)) shown_.snmpVersion = index;
  }
  void InitPort() {
    Limit(kPort, 5);
    Fill(kProtocol, {strings::kTcp, strings::kUdp});
  }
  void ExchangePort(CDataExchange* dx, std::int32_t Settings::*port, std::int32_t Settings::*protocol) {
    int number = shown_.*port;
    DDX_Text(dx, static_cast<int>(kPort), number);
    DDV_MinMaxInt(dx, number, 1, kMaxPort);
    int index = shown_.*protocol;
    DDX_CBIndex(dx, static_cast<int>(kProtocol), index);
    if (!dx->m_bSaveAndValidate) return;
    shown_.*port = number;
    if (index == kProtocolTcp || index == kProtocolUdp) shown_.*protocol = index;
  }
  void InitCommunity(UINT id) {
    Fill(id, {kReadCommunity, kWriteCommunity});
    if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id))) list->LimitText(kMaxCommunity);
    HandleNotification(CBN_EDITCHANGE, id, [this] { OnControlChanged(); });
  }
  void InitRequests() {
    Limit(kItemsPerRequest, 2);
    Spin(kItemsPerRequestSpin, 1, 25);
    Limit(kScanRateFloor, 10);
  }
  void ExchangeRequests(CDataExchange* dx) {
    DDX_CBStringExact(dx, static_cast<int>(kCommunity), shown_.snmpCommunity);
    int items = shown_.maxItemsPerRequest;
    DDX_Text(dx, static_cast<int>(kItemsPerRequest), items);
    DDV_MinMaxInt(dx, items, 1, 25);
    bool log = shown_.logErrorForNonExistingTag != 0;
    DDX_Check(dx, static_cast<int>(kLogNonExistingTags), log);
    int floor = shown_.scanRateFloor;
    DDX_Text(dx, static_cast<int>(kScanRateFloor), floor);
    DDV_MinMaxInt(dx, floor, 0, kMaxFloor);
    bool lock = shown_.scanRateFloorLock != 0;
    DDX_Check(dx, static_cast<int>(kScanRateFloorLock), lock);
    if (!dx->m_bSaveAndValidate) return;
    shown_.maxItemsPerRequest = items;
    shown_.logErrorForNonExistingTag = log ? 1 : 0;
    shown_.scanRateFloor = floor;
    shown_.scanRateFloorLock = lock && floor != 0 ? 1 : 0;
  }
  // The floor's text as typed: "Lock" is offered only for a floor other than 0.
  bool FloorShownIsZero() const {
    CString text;
    GetDlgItemText(static_cast<int>(kScanRateFloor), text);
    for (WCHAR c : std::u16string_view(text)) {
      if (c != u'0') return false;
    }
    return true;
  }
  void TrackFloor() {
    Track({kLogNonExistingTags, kScanRateFloorLock}, {kItemsPerRequest}, {});
    HandleNotification(EN_CHANGE, kScanRateFloor, [this] {
      ApplyControlRules();
      OnControlChanged();
    });
  }
  void TakeRequests(Settings& stored) {
    Take(stored, &Settings::snmpCommunity);
    Take(stored, &Settings::maxItemsPerRequest);
    Take(stored, &Settings::logErrorForNonExistingTag);
  }
  void TakeFloor(Settings& stored) {
    Take(stored, &Settings::scanRateFloor);
    Take(stored, &Settings::scanRateFloorLock);
    if (stored.scanRateFloor == 0) stored.scanRateFloorLock = shown_.scanRateFloorLock = taken_.scanRateFloorLock = 0;
  }

  CSnmpDeviceProp& prop_;
  Settings shown_;
  // The record's values as the page last took them.
  Settings taken_;

 private:
  // The template the wizard goes to from `page`; 0 for none.
  LRESULT NextOf(UINT page) {
    if (page == kAnalystWizard && !IsVersion3(prop_)) return static_cast<LRESULT>(Entry().nextTemplate);
    if (page == kV3PrivacyWizard || page == kWizardEnd) return static_cast<LRESULT>(Entry().nextTemplate);
    return Neighbour(page, 1);
  }
  LRESULT BackOf(UINT page) {
    if (page == kWizardEnd) return IsVersion3(prop_) ? kV3PrivacyWizard : kAnalystWizard;
    return Neighbour(page, -1);
  }
  LRESULT Neighbour(UINT page, int step) const {
    for (std::size_t i = 0; i < kWizardOrder.size(); ++i) {
      if (kWizardOrder[i] != page) continue;
      const std::ptrdiff_t next = static_cast<std::ptrdiff_t>(i) + step;
      if (next < 0) return static_cast<LRESULT>(Entry().previousTemplate);
      if (next >= static_cast<std::ptrdiff_t>(kWizardOrder.size())) return static_cast<LRESULT>(Entry().nextTemplate);
      return kWizardOrder[static_cast<std::size_t>(next)];
    }
    return 0;
  }
  // A driver page the wizard was not given (the module pages of a build without them) is
  // passed over in the direction of travel.
  LRESULT Present(LRESULT target, int step) {
    CPropertySheet* sheet = Sheet();
    for (int guard = 0; sheet != nullptr && guard < static_cast<int>(kWizardOrder.size()); ++guard) {
      bool driverPage = false;
      for (UINT page : kWizardOrder) driverPage = driverPage || static_cast<LRESULT>(page) == target;
      if (!driverPage || HasPage(*sheet, target)) break;
      target = step > 0 ? NextOf(static_cast<UINT>(target)) : BackOf(static_cast<UINT>(target));
    }
    return target;
  }
  static bool HasPage(CPropertySheet& sheet, LRESULT templateId) {
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      if (static_cast<LRESULT>(sheet.GetPage(i)->GetTemplateId()) == templateId) return true;
    }
    return false;
  }
};

// The SNMP version of a new device; Version 1 asks one object per request.
class CSnmpVersionPage final : public CSnmpPage {
 public:
  explicit CSnmpVersionPage(CDriverPageEntry* entry) : CSnmpPage(entry, kVersionWizard, kVersionWizard, kVersionHelp) {
    Track({}, {}, {kVersion});
  }

  BOOL OnInitDialog() override {
    InitVersion();
    return CSnmpPage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { ExchangeVersion(dx); }
  void Store() override {
    Write([this](Settings& s) {
      Take(s, &Settings::snmpVersion);
      if (s.snmpVersion == kSnmpVersion1) s.maxItemsPerRequest = 1;
    });
  }
};

// The agent's port and transport.
class CSnmpPortPage final : public CSnmpPage {
 public:
  explicit CSnmpPortPage(CDriverPageEntry* entry) : CSnmpPage(entry, kPortWizard, kPortWizard, kPortHelp) {
    Track({}, {kPort}, {kProtocol});
  }

  BOOL OnInitDialog() override {
    InitPort();
    return CSnmpPage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { ExchangePort(dx, &Settings::snmpPort, &Settings::snmpProtocol); }
  void Store() override {
    Write([this](Settings& s) {
      Take(s, &Settings::snmpPort);
      Take(s, &Settings::snmpProtocol);
    });
  }
};

// The community, the request size, the log switch and the scan rate floor. A Version 1 device
// asks one object per request whatever the page says.
class CSnmpCommunityPage final : public CSnmpPage {
 public:
  explicit CSnmpCommunityPage(CDriverPageEntry* entry)
      : CSnmpPage(entry, kCommunityWizard, kCommunityWizard, kCommunityHelp) {
    Track({}, {}, {kCommunity});
    TrackFloor();
  }

  BOOL OnInitDialog() override {
    InitCommunity(kCommunity);
    InitRequests();
    return CSnmpPage::OnInitDialog();
  }

 protected:
  void Activated() override {
    if (prop_.Get().snmpVersion == kSnmpVersion1) shown_.maxItemsPerRequest = 1;
  }
  void DoDataExchange(CDataExchange* dx) override { ExchangeRequests(dx); }
  void ApplyControlRules() override { Enable(kScanRateFloorLock, !FloorShownIsZero()); }
  void Store() override {
    Write([this](Settings& s) {
      TakeRequests(s);
      TakeFloor(s);
      if (s.snmpVersion == kSnmpVersion1) s.maxItemsPerRequest = shown_.maxItemsPerRequest = 1;
    });
  }
};

// The sheet's page of the three above. A version change asks for new tags; while clients hold
// tags of the device the scan rate floor stays as it is.
class CSnmpCommunicationsPage final : public CSnmpPage {
 public:
  explicit CSnmpCommunicationsPage(CDriverPageEntry* entry)
      : CSnmpPage(entry, kCommunicationsProperty, kCommunicationsProperty, kVersionHelp) {
    Track({}, {kPort}, {kProtocol, kCommunity});
    TrackFloor();
    HandleNotification(CBN_SELCHANGE, kVersion, [this] {
      prop_.SetTagsNeedRegeneration(true);
      OnControlChanged();
    });
  }

  BOOL OnInitDialog() override {
    InitVersion();
    InitPort();
    InitCommunity(kCommunity);
    InitRequests();
    return CSnmpPage::OnInitDialog();
  }

 protected:
  void Activated() override {
    if (!InUse()) return;
    Refresh(&Settings::scanRateFloor);
    Refresh(&Settings::scanRateFloorLock);
  }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeVersion(dx);
    ExchangePort(dx, &Settings::snmpPort, &Settings::snmpProtocol);
    ExchangeRequests(dx);
  }
  void ApplyControlRules() override {
    Enable(kScanRateFloor, !InUse());
    Enable(kScanRateFloorLock, !InUse() && !FloorShownIsZero());
  }
  void Store() override {
    const bool inUse = InUse();
    Write([this, inUse](Settings& s) {
      Take(s, &Settings::snmpVersion);
      Take(s, &Settings::snmpPort);
      Take(s, &Settings::snmpProtocol);
      TakeRequests(s);
      if (!inUse) TakeFloor(s);
    });
  }
};

// Trap reception. The page counts itself open on the record while it lives, which keeps the
// device's tag regeneration waiting.
class CSnmpTrapPage final : public CSnmpPage {
 public:
  explicit CSnmpTrapPage(CDriverPageEntry* entry) : CSnmpPage(entry, kTrapWizard, kTrapProperty, kTrapHelp) {
    prop_.OpenPage();
    Track({}, {kPort, kTrapEvents, kTrapFields}, {kProtocol, kCommunity});
    HandleNotification(BN_CLICKED, kTrapEnabled, [this] {
      ApplyControlRules();
      OnControlChanged();
    });
  }
  ~CSnmpTrapPage() override { prop_.ClosePage(); }

  BOOL OnInitDialog() override {
    InitPort();
    InitCommunity(kCommunity);
    Limit(kTrapEvents, 3);
    Spin(kTrapEventsSpin, 1, 100);
    Limit(kTrapFields, 3);
    Spin(kTrapFieldsSpin, 1, 20);
    return CSnmpPage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    bool enabled = shown_.trapEnabled != 0;
    DDX_Check(dx, static_cast<int>(kTrapEnabled), enabled);
    ExchangePort(dx, &Settings::trapPort, &Settings::trapProtocol);
    DDX_CBStringExact(dx, static_cast<int>(kCommunity), shown_.trapCommunity);
    int events = shown_.trapEventQueueLength;
    DDX_Text(dx, static_cast<int>(kTrapEvents), events);
    DDV_MinMaxInt(dx, events, 1, 100);
    int fields = shown_.trapFieldCount;
    DDX_Text(dx, static_cast<int>(kTrapFields), fields);
    DDV_MinMaxInt(dx, fields, 1, 20);
    if (!dx->m_bSaveAndValidate) return;
    shown_.trapEnabled = enabled ? 1 : 0;
    shown_.trapEventQueueLength = events;
    shown_.trapFieldCount = fields;
  }
  void ApplyControlRules() override {
    const bool enabled = Checked(kTrapEnabled);
    for (UINT id : {kPort, kProtocol, kCommunity, kTrapEvents, kTrapFields}) Enable(id, enabled);
  }
  void Store() override {
    const Settings before = prop_.Get();
    Write([this](Settings& s) {
      Take(s, &Settings::trapEnabled);
      Take(s, &Settings::trapPort);
      Take(s, &Settings::trapProtocol);
      Take(s, &Settings::trapCommunity);
      Take(s, &Settings::trapEventQueueLength);
      Take(s, &Settings::trapFieldCount);
    });
    const Settings after = prop_.Get();
    if (IsWizardPage() || before.trapEnabled != after.trapEnabled ||
        before.trapEventQueueLength != after.trapEventQueueLength || before.trapFieldCount != after.trapFieldCount) {
      prop_.SetTagsNeedRegeneration(true);
    }
  }
};

// Whether `text` holds only digits, commas, dashes and blanks.
bool IsPortList(std::u16string_view text) {
  for (WCHAR c : text) {
    if ((c < u'0' || c > u'9') && c != u',' && c != u'-' && c != u' ') return false;
  }
  return true;
}

// The network analyst of a switch; a UPS has none. Its values may not change while clients
// hold tags of the device. Counts itself open on the record, as the trap page does.
class CNetworkAnalystPage final : public CSnmpPage {
 public:
  explicit CNetworkAnalystPage(CDriverPageEntry* entry)
      : CSnmpPage(entry, kAnalystWizard, kAnalystProperty, kAnalystHelp) {
    prop_.OpenPage();
    Track({}, {kAnalystPorts, kPortStatusLimit0, kPortStatusLimit1, kMovingAveragePoints, kExcludePorts}, {});
    HandleNotification(BN_CLICKED, kAnalystEnabled, [this] {
      ApplyControlRules();
      OnControlChanged();
    });
  }
  ~CNetworkAnalystPage() override { prop_.ClosePage(); }

  BOOL OnInitDialog() override {
    Limit(kAnalystPorts, 2);
    Spin(kAnalystPortsSpin, 1, 99, true);
    Limit(kPortStatusLimit0, 3);
    Spin(kPortStatusLimit0Spin, 0, 100, true);
    Limit(kPortStatusLimit1, 3);
    Spin(kPortStatusLimit1Spin, 0, 100, true);
    Limit(kMovingAveragePoints, 3);
    Spin(kMovingAveragePointsSpin, 1, 200, true);
    return CSnmpPage::OnInitDialog();
  }

  BOOL OnKillActive() override {
    if (!UpdateData(TRUE)) return FALSE;
    if (IsWizardPage()) {
      Store();
    } else if (IsModified() && InUse()) {
      Refuse();
    }
    return TRUE;
  }

  BOOL OnApply() override {
    if (!IsWizardPage()) {
      if (InUse()) {
        if (IsModified()) Refuse();
      } else {
        Store();
        ShowStored();
      }
    }
    SetModifiedFlag(FALSE);
    return TRUE;
  }

 protected:
  void Activated() override {
    if (IsWizardPage() || InUse()) {
      Reload();
      SetModifiedFlag(FALSE);
    }
  }
  void DoDataExchange(CDataExchange* dx) override {
    bool enabled = shown_.networkAnalystEnabled != 0;
    DDX_Check(dx, static_cast<int>(kAnalystEnabled), enabled);
    int ports = shown_.networkAnalystNumPorts;
    DDX_Text(dx, static_cast<int>(kAnalystPorts), ports);
    DDV_MinMaxInt(dx, ports, 1, 99);
    int limit0 = shown_.portStatusLimit0;
    DDX_Text(dx, static_cast<int>(kPortStatusLimit0), limit0);
    DDV_MinMaxInt(dx, limit0, 0, 100);
    int limit1 = shown_.portStatusLimit1;
    DDX_Text(dx, static_cast<int>(kPortStatusLimit1), limit1);
    DDV_MinMaxInt(dx, limit1, 0, 100);
    int points = shown_.networkAnalystNumberPointsMovingAverage;
    DDX_Text(dx, static_cast<int>(kMovingAveragePoints), points);
    DDV_MinMaxInt(dx, points, 1, 200);
    CString excluded = shown_.excludePorts;
    DDX_Text(dx, static_cast<int>(kExcludePorts), excluded);
    if (!dx->m_bSaveAndValidate) return;
    if (!IsPortList(std::u16string_view(excluded))) {
      FwMessageBox(kExcludePortsCharacters);
      dx->PrepareEditCtrl(static_cast<int>(kExcludePorts));
      dx->Fail();
    }
    if (limit0 >= limit1) {
      FwMessageBox(kPortStatusLimitOrder);
      dx->PrepareEditCtrl(static_cast<int>(kPortStatusLimit0));
      dx->Fail();
    }
    shown_.networkAnalystEnabled = enabled ? 1 : 0;
    shown_.networkAnalystNumPorts = ports;
    shown_.portStatusLimit0 = limit0;
    shown_.portStatusLimit1 = limit1;
    shown_.networkAnalystNumberPointsMovingAverage = points;
    shown_.excludePorts = excluded;
  }
  void ApplyControlRules() override {
    const std::int32_t deviceTemplate = prop_.Get().snmpTemplate;
    const bool ups = deviceTemplate == 1 || deviceTemplate == 2;
    if (ups) CheckDlgButton(static_cast<int>(kAnalystEnabled), BST_UNCHECKED);
    Enable(kAnalystEnabled, !InUse() && !ups);
    const bool editable = !InUse() && Checked(kAnalystEnabled);
    for (UINT id : {kAnalystPorts, kAnalystPortsSpin, kPortStatusLimit0, kPortStatusLimit0Spin, kPortStatusLimit1,
                    kPortStatusLimit1Spin, kMovingAveragePoints, kMovingAveragePointsSpin, kExcludePorts}) {
      Enable(id, editable);
    }
  }
  void Store() override {
    const Settings before = prop_.Get();
    Write([this](Settings& s) {
      for (auto field : kNumbers) Take(s, field);
    });
    // The port list goes through its own setter, which expands it into port numbers.
    if (!(shown_.excludePorts == taken_.excludePorts)) prop_.SetExcludePorts(shown_.excludePorts);
    Refresh(&Settings::excludePorts);
    const Settings after = prop_.Get();
    if (IsWizardPage() || before.networkAnalystEnabled != after.networkAnalystEnabled ||
        before.networkAnalystNumPorts != after.networkAnalystNumPorts) {
      prop_.SetTagsNeedRegeneration(true);
    }
  }

 private:
  static constexpr std::array<std::int32_t Settings::*, 5> kNumbers = {
      &Settings::networkAnalystEnabled, &Settings::networkAnalystNumPorts, &Settings::portStatusLimit0,
      &Settings::portStatusLimit1, &Settings::networkAnalystNumberPointsMovingAverage};

  void Reload() {
    for (auto field : kNumbers) Refresh(field);
    Refresh(&Settings::excludePorts);
  }
  // Changes made while clients hold the device's tags: message 2011, and the record's values
  // shown again.
  void Refuse() {
    FwMessageBox(nx::framework_strings::kPageInUse);
    Reload();
    SetModifiedFlag(FALSE);
    ShowStored();
  }
};

// The controls and record fields of one SNMPv3 security page.
struct SecurityFields {
  UINT onBox;
  UINT userName;  // 0: the page has none
  UINT passphrase;
  UINT retype;
  UINT style;
  std::array<UINT, 2> styleTexts;
  UINT mismatchText;
  std::int32_t Settings::*enabled;
  CString Settings::*storedPassphrase;
  std::int32_t Settings::*storedStyle;
};

// An SNMPv3 security page. Its passphrase fields start empty and are never filled from the
// record: two equal fields replace the stored passphrase, two empty ones keep it.
class CSnmpSecurityPage : public CSnmpPage {
 public:
  CSnmpSecurityPage(CDriverPageEntry* entry, UINT wizardTemplate, const SecurityFields& fields)
      : CSnmpPage(entry, wizardTemplate, wizardTemplate, kV3Help), m_fields(fields) {
    Track({}, {fields.userName, fields.passphrase, fields.retype}, {fields.style});
    HandleNotification(BN_CLICKED, fields.onBox, [this] {
      ApplyControlRules();
      OnControlChanged();
    });
  }

  BOOL OnInitDialog() override {
    Fill(m_fields.style, {m_fields.styleTexts[0], m_fields.styleTexts[1]});
    return CSnmpPage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    bool on = shown_.*m_fields.enabled != 0;
    DDX_Check(dx, static_cast<int>(m_fields.onBox), on);
    if (m_fields.userName != 0) DDX_Text(dx, static_cast<int>(m_fields.userName), shown_.v3Username);
    int style = shown_.*m_fields.storedStyle;
    DDX_CBIndex(dx, static_cast<int>(m_fields.style), style);
    if (!dx->m_bSaveAndValidate) {
      SetDlgItemText(static_cast<int>(m_fields.passphrase), u"");
      SetDlgItemText(static_cast<int>(m_fields.retype), u"");
      return;
    }
    CString first;
    CString second;
    GetDlgItemText(static_cast<int>(m_fields.passphrase), first);
    GetDlgItemText(static_cast<int>(m_fields.retype), second);
    m_newPassphrase.reset();
    if (on && first != second) {
      FwMessageBox(m_fields.mismatchText);
      dx->PrepareEditCtrl(static_cast<int>(m_fields.passphrase));
      dx->Fail();
    }
    if (on && !first.IsEmpty()) m_newPassphrase = first;
    // Taken or not, the fields do not keep a passphrase once the page has read them.
    SetDlgItemText(static_cast<int>(m_fields.passphrase), u"");
    SetDlgItemText(static_cast<int>(m_fields.retype), u"");
    shown_.*m_fields.enabled = on ? 1 : 0;
    if (style == 0 || style == 1) shown_.*m_fields.storedStyle = style;
  }
  void ApplyControlRules() override {
    const bool v3 = IsVersion3(prop_);
    Enable(m_fields.onBox, v3);
    const bool rest = v3 && Checked(m_fields.onBox);
    for (UINT id : {m_fields.userName, m_fields.passphrase, m_fields.retype, m_fields.style}) {
      if (id != 0) Enable(id, rest);
    }
  }
  void Store() override {
    Write([this](Settings& s) {
      Take(s, m_fields.enabled);
      if (m_fields.userName != 0) Take(s, &Settings::v3Username);
      if (m_newPassphrase) s.*m_fields.storedPassphrase = *m_newPassphrase;
      Take(s, m_fields.storedStyle);
    });
    m_newPassphrase.reset();
  }

 private:
  const SecurityFields m_fields;
  std::optional<CString> m_newPassphrase;
};

class CSnmpV3AuthPage final : public CSnmpSecurityPage {
 public:
  explicit CSnmpV3AuthPage(CDriverPageEntry* entry)
      : CSnmpSecurityPage(entry, kV3AuthWizard,
                          {kAuthenticationOn,
                           kUserName,
                           kAuthenticationPassphrase,
                           kAuthenticationRetype,
                           kAuthenticationStyle,
                           {kSha, kMd5},
                           kAuthenticationMismatch,
                           &Settings::v3AuthenticationEnabled,
                           &Settings::v3AuthenticationPassphrase,
                           &Settings::v3AuthenticationStyle}) {}
};

class CSnmpV3PrivacyPage final : public CSnmpSecurityPage {
 public:
  explicit CSnmpV3PrivacyPage(CDriverPageEntry* entry)
      : CSnmpSecurityPage(entry, kV3PrivacyWizard,
                          {kPrivacyOn,
                           0,
                           kPrivacyPassphrase,
                           kPrivacyRetype,
                           kEncryptionStyle,
                           {kDes, kAes},
                           kPrivacyMismatch,
                           &Settings::v3PrivacyEnabled,
                           &Settings::v3PrivacyPassphrase,
                           &Settings::v3EncryptionStyle}) {}
};

// The page the wizard comes back to from the server's following page: it goes straight on
// back to the last driver page the device uses (the privacy page of a Version 3 device, else
// the network analyst).
class CSnmpWizardEndPage final : public CSnmpPage {
 public:
  explicit CSnmpWizardEndPage(CDriverPageEntry* entry) : CSnmpPage(entry, kWizardEnd, kWizardEnd, kWizardEndHelp) {}

  BOOL OnSetActive() override {
    CSnmpPage::OnSetActive();
    if (CPropertySheet* sheet = Sheet()) sheet->PostMessage(PSM_PRESSBUTTON, PSBTN_BACK);
    return TRUE;
  }

 protected:
  void Store() override {}
};

using PageMaker = void (*)(CDriverPageEntry*);

template <class Page>
void Make(CDriverPageEntry* entry) {
  new Page(entry);  // the page stores itself in the entry, which owns it
}
// The MIB module pages edit the device's record given to them.
template <class Page>
void MakeWithRecord(CDriverPageEntry* entry) {
  new Page(entry, *static_cast<CSnmpDeviceProp*>(entry->customProp));
}

// The pages by index.
constexpr std::array<PageMaker, 10> kWizardPages = {
    Make<CSnmpVersionPage>,          Make<CSnmpPortPage>,
    Make<CSnmpCommunityPage>,        MakeWithRecord<CMibImportSettingsPage>,
    MakeWithRecord<CMibModulesPage>, Make<CSnmpTrapPage>,
    Make<CNetworkAnalystPage>,       Make<CSnmpV3AuthPage>,
    Make<CSnmpV3PrivacyPage>,        Make<CSnmpWizardEndPage>};
constexpr std::array<PageMaker, 4> kSheetPages = {Make<CSnmpCommunicationsPage>, Make<CSnmpTrapPage>,
                                                  MakeWithRecord<CMibModuleImportsPage>, Make<CNetworkAnalystPage>};

}  // namespace

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CSnmpDeviceProp*>(entry->customProp) == nullptr || entry->index < 0) {
    return false;
  }
  const auto index = static_cast<std::size_t>(entry->index);
  const PageMaker make = entry->wizard != 0 ? (index < kWizardPages.size() ? kWizardPages[index] : nullptr)
                                            : (index < kSheetPages.size() ? kSheetPages[index] : nullptr);
  if (make == nullptr) return false;
  make(entry);
  return entry->page != nullptr;
}

}  // namespace nx::snmp::pages
