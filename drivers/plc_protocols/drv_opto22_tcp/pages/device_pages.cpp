#include "drivers/plc_protocols/drv_opto22_tcp/pages/device_pages.h"

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/drv_opto22_tcp/settings.h"
#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/data_exchange.h"

namespace nx::opto22::pages {
namespace {

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;

constexpr DWORD kCommunicationsHelp = 3000;
constexpr DWORD kImportHelp = 3001;
constexpr std::array<UINT, 2> kWizardOrder = {kCommunicationsWizard, kImportWizard};
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr int kPortCharacters = 5;
// The list's entries in the order of the protocol's values: 0 UDP, 1 TCP.
constexpr std::array<UINT, 2> kProtocolTexts = {strings::kUdpText, strings::kTcpText};
constexpr FileFieldBrowse kImportBrowse{strings::kImportTitle, strings::kImportFilter, u"bdb", u"Tag Import"};

constexpr ControlTemplate kCommunicationsControls[] = {
    {WC_BUTTON, 0xFFFF, u"I/O Unit (MMIO)", BS_GROUPBOX, {6, 6, 334, 96}},
    {WC_STATIC, 0xFFFF, u"IP Protocol:", 0, {16, 30, 150, 48}},
    {WC_COMBOBOX, kIoUnitProtocolList, u"", kList, {160, 26, 260, 120}},
    {WC_STATIC, 0xFFFF, u"Port:", 0, {16, 64, 150, 82}},
    {WC_EDIT, kIoUnitPortEdit, u"", kNumberEdit, {160, 60, 230, 82}},
    {WC_BUTTON, 0xFFFF, u"Control Engine (CONT)", BS_GROUPBOX, {6, 104, 334, 160}},
    {WC_STATIC, 0xFFFF, u"Port:", 0, {16, 128, 150, 146}},
    {WC_EDIT, kEnginePortEdit, u"", kNumberEdit, {160, 124, 230, 146}},
};
constexpr ControlTemplate kImportControls[] = {
    {WC_STATIC, 0xFFFF, u"Import file:", 0, {10, 10, 330, 28}},
    {WC_EDIT, kImportFileEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {10, 32, 300, 54}},
    {WC_BUTTON, kBrowseButton, u"...", WS_TABSTOP, {306, 32, 334, 54}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kCommunicationsWizard, u"New Device - Communications Parameters", kPageSize, kCommunicationsControls},
    {kCommunicationsPage, u"Communications Parameters", kPageSize, kCommunicationsControls},
    {kImportWizard, u"New Device - Import", kPageSize, kImportControls},
    {kImportPage, u"Import", kPageSize, kImportControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

using Page = CSettingsObjectPage<COptoDeviceProp, OptoSettings>;

void ExchangePort(CDataExchange* dx, UINT id, std::uint16_t& port) {
  int value = port;
  DDX_Text(dx, static_cast<int>(id), value);
  DDV_MinMaxInt(dx, value, 1, 65535);
  if (dx->m_bSaveAndValidate) port = static_cast<std::uint16_t>(value);
}

// What both pages share: the wizard's order, and values applied through the setters.
class COptoPage : public Page {
 public:
  using Page::Page;

  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }
  LRESULT OnWizardNext() override {
    if (!UpdateData(TRUE)) return -1;
    return WizardStep(kWizardOrder, 1);
  }

 protected:
  bool IsInUse() const override { return false; }
  void StoreSettings() override { Apply(); }
  void CopyFields(OptoSettings&) const override {}
  virtual void Apply() = 0;
};

class CCommunicationsPage final : public COptoPage {
 public:
  explicit CCommunicationsPage(CDriverPageEntry* entry)
      : COptoPage(entry, kCommunicationsWizard, kCommunicationsPage, kCommunicationsHelp) {
    HandleNotification(CBN_SELCHANGE, kIoUnitProtocolList, [this] { OnControlChanged(); });
    TrackChanges({}, {kIoUnitPortEdit, kEnginePortEdit});
  }

  BOOL OnInitDialog() override {
    nx::kit::pages::FillList(*this, kIoUnitProtocolList, kProtocolTexts);
    nx::kit::pages::LimitEdit(*this, kIoUnitPortEdit, kPortCharacters);
    nx::kit::pages::LimitEdit(*this, kEnginePortEdit, kPortCharacters);
    return COptoPage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    int protocol = shown_.ioUnitProtocol == kUdp ? kUdp : kTcp;
    DDX_CBIndex(dx, static_cast<int>(kIoUnitProtocolList), protocol);
    ExchangePort(dx, kIoUnitPortEdit, shown_.ioUnitPort);
    ExchangePort(dx, kEnginePortEdit, shown_.controlEnginePort);
    if (dx->m_bSaveAndValidate && protocol >= 0) shown_.ioUnitProtocol = protocol;
  }
  void Apply() override {
    prop_.SetIoUnitProtocol(shown_.ioUnitProtocol);
    prop_.SetIoUnitPort(shown_.ioUnitPort);
    prop_.SetControlEnginePort(shown_.controlEnginePort);
  }
};

class CImportPage final : public COptoPage {
 public:
  explicit CImportPage(CDriverPageEntry* entry) : COptoPage(entry, kImportWizard, kImportPage, kImportHelp) {
    HandleCommand(kBrowseButton, [this] {
      if (BrowseIntoField(*this, static_cast<int>(kImportFileEdit), kImportBrowse)) OnControlChanged();
    });
    TrackChanges({}, {kImportFileEdit});
  }

  BOOL OnInitDialog() override {
    nx::kit::pages::LimitEdit(*this, kImportFileEdit, kMaxImportFileLength);
    return COptoPage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(kImportFileEdit), shown_.importFile);
  }
  void Apply() override { prop_.SetImportFile(shown_.importFile); }
};

}  // namespace

bool AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<COptoDeviceProp*>(entry->customProp) == nullptr) return false;
  switch (entry->index) {
    case 0:
      new CCommunicationsPage(entry);  // the page stores itself in the entry
      return true;
    case 1:
      new CImportPage(entry);
      return true;
    default:
      return false;
  }
}

}  // namespace nx::opto22::pages
