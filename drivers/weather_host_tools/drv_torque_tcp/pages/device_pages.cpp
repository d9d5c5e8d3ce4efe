/*
 * Builds the two device pages, Communications and Settings, each used both as a wizard step and as
 * a property page. A page holds its values in shown_: DoDataExchange moves them between shown_ and
 * the controls with range checks, and Apply writes them from there through the setters of the
 * settings object. CTorquePage supplies the wizard steps and routes StoreSettings to Apply.
 * AssignDevicePage is the way in and makes the page for the index in the entry.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/pages/device_pages.h"

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "drivers/vallib_3/services.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"
#include "drivers/weather_host_tools/drv_torque_tcp/strings.h"
#include "platform/ui/data_exchange.h"

namespace nx::torque::pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;

constexpr DWORD kCommunicationsHelp = 3000;
constexpr DWORD kSettingsHelp = 3001;
// The order of the wizard's steps; OnWizardBack and OnWizardNext move through it by -1 and 1.
constexpr std::array<UINT, 2> kWizardOrder = {kCommunicationsWizard, kSettingsWizard};

// One control list serves both the wizard template and the property page, since one class with one
// DoDataExchange works for both.
constexpr ControlTemplate kCommunicationsControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"Set the TCP/IP port number the device is configured to use, and the settings for the Keep Alive "
     u"periodic messages.",
     0,
     {10, 6, 330, 40}},
    {WC_BUTTON, 0xFFFF, u"Ethernet Parameters", BS_GROUPBOX, {6, 46, 334, 96}},
    {WC_STATIC, 0xFFFF, u"Port Number:", 0, {16, 66, 150, 84}},
    {WC_EDIT, kPortEdit, u"", kNumberEdit, {160, 62, 230, 84}},
    {WC_BUTTON, 0xFFFF, u"Keep Alive Parameters", BS_GROUPBOX, {6, 104, 334, 220}},
    {WC_STATIC, 0xFFFF, u"Poll Time:", 0, {16, 126, 150, 144}},
    {WC_EDIT, kPollTimeEdit, u"", kNumberEdit, {160, 122, 230, 144}},
    {WC_STATIC, 0xFFFF, u"seconds", 0, {238, 126, 330, 144}},
    {WC_STATIC, 0xFFFF, u"Reply Timeout:", 0, {16, 156, 150, 174}},
    {WC_EDIT, kReplyTimeoutEdit, u"", kNumberEdit, {160, 152, 230, 174}},
    {WC_STATIC, 0xFFFF, u"milliseconds", 0, {238, 156, 330, 174}},
    {WC_STATIC, 0xFFFF, u"Fail after", 0, {16, 186, 150, 204}},
    {WC_EDIT, kFailAfterEdit, u"", kNumberEdit, {160, 182, 230, 204}},
    {WC_STATIC, 0xFFFF, u"attempts", 0, {238, 186, 330, 204}},
};
constexpr ControlTemplate kSettingsControls[] = {
    {WC_STATIC, 0xFFFF, u"Chooses the settings for message revisions and miscellaneous options.", 0, {10, 6, 330, 40}},
    {WC_BUTTON, 0xFFFF, u"Options", BS_GROUPBOX, {6, 46, 334, 96}},
    {WC_BUTTON, kDisableOnLtrCheck, u"Disable Tool On LTR:", kCheckBox, {16, 64, 230, 84}},
    {WC_BUTTON, 0xFFFF, u"Message Revisions", BS_GROUPBOX, {6, 104, 334, 200}},
    {WC_STATIC, 0xFFFF, u"VIN:", 0, {16, 126, 150, 144}},
    {WC_EDIT, kVinRevisionEdit, u"", kNumberEdit, {160, 122, 230, 144}},
    {WC_STATIC, 0xFFFF, u"Last Tightening:", 0, {16, 156, 150, 174}},
    {WC_EDIT, kLastRevisionEdit, u"", kNumberEdit, {160, 152, 230, 174}},
    {WC_STATIC, 0xFFFF, u"Old Tightening:", 0, {16, 186, 150, 204}},
    {WC_EDIT, kOldRevisionEdit, u"", kNumberEdit, {160, 182, 230, 204}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kCommunicationsWizard, u"New Device - Communications Parameters", kPageSize, kCommunicationsControls},
    {kCommunicationsPage, u"Communications Parameters", kPageSize, kCommunicationsControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
    {kSettingsPage, u"Settings", kPageSize, kSettingsControls},
};
// Hands the templates over during static initialisation, so AssignDevicePage has no registering to
// do.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

using Page = CSettingsObjectPage<CTorqueDeviceSettings, TorqueSettings>;

// A number edit's value checked against [low, high] with the dialog's range message.
void Exchange(CDataExchange* dx, UINT id, int& value, int low, int high) {
  // The range check has to follow the exchange of the same control directly: in MFC a failed check
  // puts the focus on the control exchanged last.
  DDX_Text(dx, static_cast<int>(id), value);
  DDV_MinMaxInt(dx, value, low, high);
}

// What both pages share: the wizard's order, and values applied through the setters.
class CTorquePage : public Page {
 public:
  using Page::Page;

  // Going back checks nothing here, so an unfinished value does not hold the user on the page.
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }
  LRESULT OnWizardNext() override {
    // UpdateData(TRUE) runs DoDataExchange with its checks; when it fails, -1 keeps the wizard on
    // this page.
    if (!UpdateData(TRUE)) return -1;
    return WizardStep(kWizardOrder, 1);
  }

 protected:
  // The pages change the settings while the device runs: its link takes them up.
  bool IsInUse() const override { return false; }
  void StoreSettings() override { Apply(); }
  // Left empty because Apply stores the values member by member.
  void CopyFields(TorqueSettings&) const override {}
  virtual void Apply() = 0;
};

class CCommunicationsPage final : public CTorquePage {
 public:
  explicit CCommunicationsPage(CDriverPageEntry* entry)
      : CTorquePage(entry, kCommunicationsWizard, kCommunicationsPage, kCommunicationsHelp) {
    // The first list is for check boxes, of which this page has none; the second is for edits.
    TrackChanges({}, {kPortEdit, kPollTimeEdit, kReplyTimeoutEdit, kFailAfterEdit});
  }

  BOOL OnInitDialog() override {
    // The text limits fit the widest values DoDataExchange accepts: 65535 and 30000 need five
    // digits, 15 and 10 need two.
    nx::kit::pages::LimitEdit(*this, kPortEdit, 5);
    nx::kit::pages::LimitEdit(*this, kPollTimeEdit, 2);
    nx::kit::pages::LimitEdit(*this, kReplyTimeoutEdit, 5);
    nx::kit::pages::LimitEdit(*this, kFailAfterEdit, 2);
    return CTorquePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    // The exchange works on int, while the members are unsigned and of two widths, so the values
    // pass through locals.
    int port = shown_.port;
    int pollTime = static_cast<int>(shown_.keepAlivePollTime);
    int timeout = static_cast<int>(shown_.keepAliveTimeout);
    int attempts = static_cast<int>(shown_.keepAliveAttempts);
    Exchange(dx, kPortEdit, port, 0, 65535);
    Exchange(dx, kPollTimeEdit, pollTime, 1, 15);
    Exchange(dx, kReplyTimeoutEdit, timeout, 100, 30000);
    Exchange(dx, kFailAfterEdit, attempts, 1, 10);
    // While loading, shown_ is the source and must stay as it is. While saving, the members are
    // written after the checks, so the narrowing casts lose nothing: a port is at most 65535 and
    // fits 16 bits.
    if (!dx->m_bSaveAndValidate) return;
    shown_.port = static_cast<std::uint16_t>(port);
    shown_.keepAlivePollTime = static_cast<std::uint32_t>(pollTime);
    shown_.keepAliveTimeout = static_cast<std::uint32_t>(timeout);
    shown_.keepAliveAttempts = static_cast<std::uint32_t>(attempts);
  }
  // Writes the four members of this page alone, so the revisions and the disable-tool option keep
  // what the settings object holds.
  void Apply() override {
    prop_.SetPort(shown_.port);
    prop_.SetKeepAlivePollTime(shown_.keepAlivePollTime);
    prop_.SetKeepAliveTimeout(shown_.keepAliveTimeout);
    prop_.SetKeepAliveAttempts(shown_.keepAliveAttempts);
  }
};

class CSettingsPage final : public CTorquePage {
 public:
  explicit CSettingsPage(CDriverPageEntry* entry) : CTorquePage(entry, kSettingsWizard, kSettingsPage, kSettingsHelp) {
    TrackChanges({kDisableOnLtrCheck}, {kVinRevisionEdit, kLastRevisionEdit, kOldRevisionEdit});
  }

  BOOL OnInitDialog() override {
    nx::kit::pages::LimitEdit(*this, kVinRevisionEdit, 2);
    // Three digits, since 999 is accepted besides 0 to 5.
    nx::kit::pages::LimitEdit(*this, kLastRevisionEdit, 3);
    nx::kit::pages::LimitEdit(*this, kOldRevisionEdit, 2);
    return CTorquePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    bool disable = shown_.disableOnLastResult;
    int vin = shown_.vinRevision;
    int last = shown_.lastResultRevision;
    int old = shown_.oldResultRevision;
    DDX_Check(dx, static_cast<int>(kDisableOnLtrCheck), disable);
    Exchange(dx, kVinRevisionEdit, vin, 0, 2);
    // Not sent through Exchange, because the accepted values, 0 to 5 and 999, are no single range:
    // 7 brings up the message and fails the exchange.
    DDX_Text(dx, static_cast<int>(kLastRevisionEdit), last);
    // Checked only while saving, so a stored value outside the accepted ones can still be shown.
    // The sign is tested before the cast to unsigned.
    if (dx->m_bSaveAndValidate && (last < 0 || !IsLastResultRevision(static_cast<std::uint32_t>(last)))) {
      FwMessageBox(strings::kLastTighteningRange);
      dx->Fail();
    }
    Exchange(dx, kOldRevisionEdit, old, 0, 4);
    if (!dx->m_bSaveAndValidate) return;
    shown_.disableOnLastResult = disable;
    shown_.vinRevision = static_cast<std::uint16_t>(vin);
    shown_.lastResultRevision = static_cast<std::uint16_t>(last);
    shown_.oldResultRevision = static_cast<std::uint16_t>(old);
  }
  // Leaves the port and keep-alive members alone, as the other page's Apply leaves these.
  void Apply() override {
    prop_.SetVinRevision(shown_.vinRevision);
    prop_.SetLastResultRevision(shown_.lastResultRevision);
    prop_.SetOldResultRevision(shown_.oldResultRevision);
    prop_.SetDisableOnLastResult(shown_.disableOnLastResult);
  }
};

}  // namespace

// Returns false and makes no page for a null entry, for a settings object that is missing or of
// another class, and for an index other than 0 or 1. The class test matters because the pages call
// this driver's setters on that object.
bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CTorqueDeviceSettings*>(entry->customProp) == nullptr) return false;
  switch (entry->index) {
    case 0:
      new CCommunicationsPage(entry);  // the page stores itself in the entry
      return true;
    case 1:
      new CSettingsPage(entry);
      return true;
    default:
      return false;
  }
}

}  // namespace nx::torque::pages
