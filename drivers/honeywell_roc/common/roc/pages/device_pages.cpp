/*
 * Holds the five device pages of the driver's settings and the channel's empty page. A device page
 * works on the copy shown_: DoDataExchange moves values between it and the controls and validates
 * them on saving, ApplyControlRules enables the controls that its choices call for, and CopyFields
 * carries the page's own fields into the stored settings. Choices that enable other controls go
 * into shown_ as soon as they are clicked, ahead of the exchange. The two Assign functions at the
 * end create the page that belongs to an entry's index.
 */
#include "drivers/honeywell_roc/common/roc/pages/device_pages.h"

#include <array>

#include "drivers/honeywell_roc/common/roc/pages/page_ids.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/kit/pages/spin_range.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::roc::pages {
namespace {

// The order in which Back and Next step through the wizard. AssignDevicePage numbers its pages 0-4
// in the same order, so a page added or moved here has to change there as well.
constexpr std::array<UINT, 5> kWizardOrder{kTagImportWizard, kMoreTagImportWizard, kAddressWizard, kOperatorWizard,
                                           kTimeSyncWizard};
constexpr int kPathCharacters = 1024;
constexpr int kUnitCharacters = 3;
constexpr int kOperatorCharacters = 3;
constexpr int kPasswordCharacters = 4;
constexpr int kIntervalCharacters = 4;
constexpr int kHighestUnit = 255;
constexpr UINT kIntervalStep = 5;
// The 0 is the number of seconds an arrow is held before the step applies, so the interval moves
// by 5 from the first click.
constexpr UDACCEL kIntervalSteps[] = {{0, kIntervalStep}};
// Shows a 12-hour time with its AM/PM mark and no seconds, though the seconds are set and saved
// with the rest.
constexpr WCHAR kTimeFormat[] = u"hh:mm tt";
constexpr WCHAR kTagImportFolder[] = u"Tag Import";
constexpr WCHAR kProjectFolder[] = u"Project Open";

// The method list's order and the method each item stands for.
constexpr std::array<const WCHAR*, 3> kMethodTexts{u"Disabled", u"Absolute", u"Interval"};
// Item i of the list stands for entry i here and for text i above. A method added to one array
// needs its place in the other, and the list has to keep the order in which the texts were added.
constexpr std::array<kit::SyncMethod, 3> kMethodOfItem{kit::SyncMethod::Disabled, kit::SyncMethod::Absolute,
                                                       kit::SyncMethod::Interval};

int ItemOfMethod(kit::SyncMethod method) {
  for (std::size_t i = 0; i < kMethodOfItem.size(); ++i) {
    if (kMethodOfItem[i] == method) return static_cast<int>(i);
  }
  // A stored method the list does not know is shown as the first item, Disabled, and is saved as
  // that when the page is.
  return 0;
}

}  // namespace

CRocDevicePage::CRocDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help,
                               bool fixedInUse)
    : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, help), m_fixedInUse(fixedInUse) {}

// Back does not call UpdateData, so a page with invalid input can still be left this way.
LRESULT CRocDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CRocDevicePage::OnWizardNext() {
  // UpdateData(TRUE) runs the page's DoDataExchange in its saving direction. When a check there
  // fails, -1 keeps the wizard on this page.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

// ---- Tag Import Settings ----

CTagImportPage::CTagImportPage(CDriverPageEntry* entry)
    : CRocDevicePage(entry, kTagImportWizard, kTagImportProperty, kTagImportHelp, false) {
  TrackChanges({kDisplayDescriptions}, {kImportFile});
  HandleCommand(kImportFileBrowse, [this] {
    // The page counts as changed only when BrowseIntoField returns true.
    if (BrowseIntoField(*this, kImportFile,
                        {.titleId = strings::kBrowseTitle,
                         .filterId = strings::kFilterImportFile,
                         .defaultExtension = nullptr,
                         .folderEntry = kTagImportFolder})) {
      OnControlChanged();
    }
  });
  HandleNotificationRange(CN_COMMAND, kFromDevice, kFromImportFile, [this](UINT id) {
    OnControlChanged();
    // shown_ is set here and not left to the next exchange, because ApplyControlRules on the next
    // line reads it.
    shown_.offlineGeneration = id == kFromImportFile;
    ApplyControlRules();
  });
}

BOOL CTagImportPage::OnInitDialog() {
  kit::pages::LimitEdit(*this, kImportFile, kPathCharacters);
  return CRocDevicePage::OnInitDialog();
}

void CTagImportPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kImportFile), shown_.tagImportFile);
  DDV_MaxChars(dx, shown_.tagImportFile, kPathCharacters);
  DDX_Check(dx, static_cast<int>(kDisplayDescriptions), shown_.displayDescription);
  // The radio group works with an index, the setting with a bool: 0 is the device, 1 the import
  // file. A group with no button checked gives -1, which is saved as online.
  int source = shown_.offlineGeneration ? 1 : 0;
  DDX_Radio(dx, static_cast<int>(kFromDevice), source);
  if (dx->m_bSaveAndValidate) shown_.offlineGeneration = source == 1;
}

void CTagImportPage::ApplyControlRules() {
  // These controls matter for offline generation only. Disabling them leaves their values in
  // shown_, so switching to the device and back loses nothing.
  for (const UINT id : {kImportFile, kImportFileBrowse, kDisplayDescriptions})
    EnableControl(id, shown_.offlineGeneration);
}

void CTagImportPage::CopyFields(RocDeviceSettings& stored) const {
  stored.tagImportFile = shown_.tagImportFile;
  stored.displayDescription = shown_.displayDescription;
  stored.offlineGeneration = shown_.offlineGeneration;
  // No control shows this field: storing the page sets it back to 0 whatever was edited.
  stored.importState = 0;
}

// ---- More Tag Import Settings ----

CMoreTagImportPage::CMoreTagImportPage(CDriverPageEntry* entry)
    : CRocDevicePage(entry, kMoreTagImportWizard, kMoreTagImportProperty, kMoreTagImportHelp, false) {
  TrackChanges({}, {kMasterFile, kPermissionsFile});
  HandleCommand(kMasterBrowse, [this] {
    if (BrowseIntoField(*this, kMasterFile,
                        {.titleId = strings::kBrowseTitle,
                         .filterId = strings::kFilterMasterFile,
                         .defaultExtension = nullptr,
                         .folderEntry = kTagImportFolder})) {
      OnControlChanged();
    }
  });
  HandleCommand(kPermissionsBrowse, [this] {
    if (BrowseIntoField(*this, kPermissionsFile,
                        {.titleId = strings::kSystemDatabaseTitle,
                         .filterId = strings::kFilterSystemDatabase,
                         .defaultExtension = u"mdb",
                         .folderEntry = kProjectFolder})) {
      OnControlChanged();
    }
  });
}

BOOL CMoreTagImportPage::OnInitDialog() {
  kit::pages::LimitEdit(*this, kMasterFile, kPathCharacters);
  kit::pages::LimitEdit(*this, kPermissionsFile, kPathCharacters);
  return CRocDevicePage::OnInitDialog();
}

void CMoreTagImportPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kMasterFile), shown_.masterFile);
  DDV_MaxChars(dx, shown_.masterFile, kPathCharacters);
  DDX_Text(dx, static_cast<int>(kPermissionsFile), shown_.permissionsFile);
  DDV_MaxChars(dx, shown_.permissionsFile, kPathCharacters);
}

void CMoreTagImportPage::ApplyControlRules() {
  // The wizard's earlier page may have switched offline generation since.
  const bool offline = prop_.Get().offlineGeneration;
  for (const UINT id : {kMasterFile, kMasterBrowse, kPermissionsFile, kPermissionsBrowse}) EnableControl(id, offline);
}

void CMoreTagImportPage::CopyFields(RocDeviceSettings& stored) const {
  stored.masterFile = shown_.masterFile;
  stored.permissionsFile = shown_.permissionsFile;
}

// ---- Address Specification ----

CAddressPage::CAddressPage(CDriverPageEntry* entry)
    : CRocDevicePage(entry, kAddressWizard, kAddressProperty, kAddressHelp, true) {
  TrackChanges({kStoreAndForward}, {kHostUnit, kHostGroup, kDeviceUnit, kDeviceGroup});
}

BOOL CAddressPage::OnInitDialog() {
  // Three characters hold the highest number, 255, but also 999, so DoDataExchange still has to
  // check the range.
  for (const UINT id : {kHostUnit, kHostGroup, kDeviceUnit, kDeviceGroup})
    kit::pages::LimitEdit(*this, id, kUnitCharacters);
  return CRocDevicePage::OnInitDialog();
}

void CAddressPage::DoDataExchange(CDataExchange* dx) {
  // The numbers are exchanged through int locals, as the settings are single bytes: a typed 300
  // must reach the range checks as 300. Both units are read before they are compared, while the
  // groups are checked one by one as they are read.
  int hostUnit = shown_.hostUnit;
  int hostGroup = shown_.hostGroup;
  int deviceUnit = shown_.deviceUnit;
  int deviceGroup = shown_.deviceGroup;
  DDX_Text(dx, static_cast<int>(kHostUnit), hostUnit);
  DDX_Text(dx, static_cast<int>(kHostGroup), hostGroup);
  DDV_MinMaxInt(dx, hostGroup, 1, kHighestUnit);
  DDX_Text(dx, static_cast<int>(kDeviceUnit), deviceUnit);
  DDX_Text(dx, static_cast<int>(kDeviceGroup), deviceGroup);
  DDV_MinMaxInt(dx, deviceGroup, 1, kHighestUnit);
  DDX_Check(dx, static_cast<int>(kStoreAndForward), shown_.storeAndForward);
  if (!dx->m_bSaveAndValidate) return;
  // Comes before the range check, so two units of 0 bring up the message that they must differ.
  // The groups play no part: unit 1 in group 2 and unit 1 in group 3 still count as equal.
  if (hostUnit == deviceUnit) {
    FwMessageBox(strings::kAddressesMustDiffer);
    dx->Fail();
    return;
  }
  if (hostUnit < 1 || hostUnit > kHighestUnit || deviceUnit < 1 || deviceUnit > kHighestUnit) {
    FwMessageBox(strings::kAddressRange);
    dx->Fail();
    return;
  }
  // Reached on saving, after the unit checks; without them the cast would turn a unit of 300 into
  // 44.
  shown_.hostUnit = static_cast<std::uint8_t>(hostUnit);
  shown_.hostGroup = static_cast<std::uint8_t>(hostGroup);
  shown_.deviceUnit = static_cast<std::uint8_t>(deviceUnit);
  shown_.deviceGroup = static_cast<std::uint8_t>(deviceGroup);
}

void CAddressPage::CopyFields(RocDeviceSettings& stored) const {
  stored.hostUnit = shown_.hostUnit;
  stored.hostGroup = shown_.hostGroup;
  stored.deviceUnit = shown_.deviceUnit;
  stored.deviceGroup = shown_.deviceGroup;
  stored.storeAndForward = shown_.storeAndForward;
}

// ---- Operator Identification ----

COperatorPage::COperatorPage(CDriverPageEntry* entry)
    : CRocDevicePage(entry, kOperatorWizard, kOperatorProperty, kOperatorHelp, true) {
  TrackChanges({}, {kUserName, kPassword, kAccessLevel});
  HandleCommand(kUseAccessLevel, [this] {
    OnControlChanged();
    // The check box is read at once so that the level field is enabled or disabled with the click,
    // not at the next exchange.
    shown_.useAccessLevel = IsDlgButtonChecked(static_cast<int>(kUseAccessLevel)) != 0;
    ApplyControlRules();
  });
}

BOOL COperatorPage::OnInitDialog() {
  kit::pages::LimitEdit(*this, kUserName, kOperatorCharacters);
  kit::pages::LimitEdit(*this, kPassword, kPasswordCharacters);
  kit::pages::LimitEdit(*this, kAccessLevel, 1);
  return CRocDevicePage::OnInitDialog();
}

void COperatorPage::DoDataExchange(CDataExchange* dx) {
  // Edited in a local copy, so a name that fails the length check does not reach shown_. The check
  // runs before the other fields are read, which makes its message the first one the user sees.
  CString name = shown_.operatorId;
  DDX_Text(dx, static_cast<int>(kUserName), name);
  // Exactly three characters are required; an empty name is refused as well. On loading the check
  // is left out, so a stored name of another length can be shown and corrected.
  if (dx->m_bSaveAndValidate && name.GetLength() != kOperatorCharacters) {
    FwMessageBox(strings::kOperatorIdLength);
    dx->Fail();
    return;
  }
  // The password is edited as a number and stored as text without leading zeros: "0042" is saved
  // as "42".
  int password = shown_.PasswordNumber();
  DDX_Text(dx, static_cast<int>(kPassword), password);
  DDV_MinMaxInt(dx, password, 0, kHighestPassword);
  DDX_Check(dx, static_cast<int>(kUseAccessLevel), shown_.useAccessLevel);
  int level = static_cast<int>(shown_.accessLevel);
  DDX_Text(dx, static_cast<int>(kAccessLevel), level);
  // Checked even while the level field is disabled, so the stored level stays in range whether or
  // not it is used.
  DDV_MinMaxInt(dx, level, 0, static_cast<int>(kHighestAccessLevel));
  if (!dx->m_bSaveAndValidate) return;
  // Upper case is applied after the last check, just before storing; the user may type the name in
  // either case.
  name.MakeUpper();
  shown_.operatorId = name;
  shown_.password.Format(u"%d", password);
  shown_.accessLevel = static_cast<std::uint32_t>(level);
}

void COperatorPage::ApplyControlRules() { EnableControl(kAccessLevel, shown_.useAccessLevel); }

void COperatorPage::CopyFields(RocDeviceSettings& stored) const {
  stored.operatorId = shown_.operatorId;
  stored.password = shown_.password;
  stored.useAccessLevel = shown_.useAccessLevel;
  stored.accessLevel = shown_.accessLevel;
}

// ---- Time Synchronization ----

CTimeSyncPage::CTimeSyncPage(CDriverPageEntry* entry)
    : CRocDevicePage(entry, kTimeSyncWizard, kTimeSyncProperty, kTimeSyncHelp, false) {
  HandleNotification(CBN_SELCHANGE, kSyncMethod, [this] {
    OnControlChanged();
    const auto item = static_cast<int>(SendDlgItemMessage(static_cast<int>(kSyncMethod), CB_GETCURSEL));
    // CB_GETCURSEL gives -1 when nothing is selected. The method then stays as it was, and the
    // array is not read out of bounds.
    if (item < 0 || item >= static_cast<int>(kMethodOfItem.size())) return;
    // Set at once because ApplyControlRules asks shown_ which of the interval and time fields to
    // enable.
    shown_.method = static_cast<std::uint32_t>(kMethodOfItem[static_cast<std::size_t>(item)]);
    ApplyControlRules();
  });
  HandleNotify(DTN_DATETIMECHANGE, kSyncTime, [this](NMHDR*, LRESULT*) { OnControlChanged(); });
  // The choice between local time and UTC affects no other control, so a click just marks the page
  // changed and the value is read at the next exchange.
  HandleNotificationRange(CN_COMMAND, kLocalTime, kUtc, [this](UINT) { OnControlChanged(); });
  TrackChanges({}, {kInterval});
}

BOOL CTimeSyncPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kSyncMethod)) {
    // The texts go in before the base class's OnInitDialog below: DDX_CBIndex selects by index and
    // would find nothing in an empty list.
    for (const WCHAR* text : kMethodTexts) list->AddString(text);
  }
  kit::pages::LimitEdit(*this, kInterval, kIntervalCharacters);
  kit::pages::SetSpinRange(*this, kIntervalSpin, kit::kMinIntervalMinutes, kit::kMaxIntervalMinutes, kIntervalSteps);
  if (auto* picker = GetDlgItemAs<CDateTimeCtrl>(kSyncTime)) picker->SetFormat(kTimeFormat);
  return CRocDevicePage::OnInitDialog();
}

void CTimeSyncPage::DoDataExchange(CDataExchange* dx) {
  int item = ItemOfMethod(shown_.Method());
  DDX_CBIndex(dx, static_cast<int>(kSyncMethod), item);
  // The method is taken from the list first, since the interval check depends on it. With no item
  // selected the method in shown_ stays in force.
  const kit::SyncMethod method = item >= 0 && item < static_cast<int>(kMethodOfItem.size())
                                     ? kMethodOfItem[static_cast<std::size_t>(item)]
                                     : shown_.Method();
  int interval = static_cast<int>(shown_.intervalMinutes);
  DDX_Text(dx, static_cast<int>(kInterval), interval);
  // The interval counts only for its own method. With Disabled or Absolute selected, a number out
  // of range neither stops the user from saving nor, further down, replaces the stored interval.
  if (dx->m_bSaveAndValidate && method == kit::SyncMethod::Interval &&
      (interval < static_cast<int>(kit::kMinIntervalMinutes) ||
       interval > static_cast<int>(kit::kMaxIntervalMinutes))) {
    FwMessageBox(strings::kIntervalOutOfRange, static_cast<int>(kit::kMaxIntervalMinutes));
    dx->Fail();
    return;
  }
  int utc = shown_.useUtc ? 1 : 0;
  DDX_Radio(dx, static_cast<int>(kLocalTime), utc);
  auto* picker = GetDlgItemAs<CDateTimeCtrl>(kSyncTime);
  SYSTEMTIME time{};
  // Gives the structure a valid date. The picker takes a whole SYSTEMTIME, and one with month and
  // day 0 is no date it could show; the hour, minute and second are then replaced by the stored
  // ones.
  GetLocalTime(&time);
  if (picker != nullptr && dx->m_bSaveAndValidate) {
    picker->GetTime(&time);
  } else if (picker != nullptr) {
    time.wHour = shown_.hour;
    time.wMinute = shown_.minute;
    time.wSecond = shown_.second;
    picker->SetTime(time);
  }
  if (!dx->m_bSaveAndValidate) return;
  // From here on all checks have passed, so a refused interval leaves the method, time and UTC
  // choice in shown_ as they were before this exchange.
  shown_.method = static_cast<std::uint32_t>(method);
  if (method == kit::SyncMethod::Interval) shown_.intervalMinutes = static_cast<std::uint32_t>(interval);
  shown_.useUtc = utc == 1;
  shown_.hour = time.wHour;
  shown_.minute = time.wMinute;
  shown_.second = time.wSecond;
}

void CTimeSyncPage::ApplyControlRules() {
  // At most one group is enabled: the interval with its spin buttons, or the time. Disabled turns
  // off both.
  const bool interval = shown_.Method() == kit::SyncMethod::Interval;
  EnableControl(kInterval, interval);
  EnableControl(kIntervalSpin, interval);
  EnableControl(kSyncTime, shown_.Method() == kit::SyncMethod::Absolute);
}

void CTimeSyncPage::CopyFields(RocDeviceSettings& stored) const {
  stored.method = shown_.method;
  stored.intervalMinutes = shown_.intervalMinutes;
  stored.hour = shown_.hour;
  stored.minute = shown_.minute;
  stored.second = shown_.second;
  stored.useUtc = shown_.useUtc;
}

// ---- the hooks ----

bool AssignDevicePage(CDriverPageEntry* entry) {
  // The cast also gives null when customProp is null, so an entry without ROC device settings gets
  // no page and false. The pages can then rely on finding settings of their type.
  if (entry == nullptr || dynamic_cast<CRocDeviceSettings*>(entry->customProp) == nullptr) return false;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CTagImportPage(entry);
      return true;
    case 1:
      new CMoreTagImportPage(entry);
      return true;
    case 2:
      new CAddressPage(entry);
      return true;
    case 3:
      new COperatorPage(entry);
      return true;
    case 4:
      new CTimeSyncPage(entry);
      return true;
    default:
      // An index past the fifth page creates nothing, and false tells the caller so.
      return false;
  }
}

namespace {

// The channel's page: nothing to edit.
class CDriverSetupPage final : public CDriverPropertyPage {
 public:
  CDriverSetupPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate)
      : CDriverPropertyPage(entry, wizardTemplate, propertyTemplate, kChannelHelp) {}
};

}  // namespace

bool AssignChannelPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate) {
  // The channel has a single page, so index 0 is the one accepted. The templates come from the
  // caller, as this page has no controls of its own to match them; the settings' type is not
  // checked here, unlike for device pages.
  if (entry == nullptr || entry->index != 0) return false;
  new CDriverSetupPage(entry, wizardTemplate, propertyTemplate);
  return true;
}

}  // namespace nx::roc::pages
