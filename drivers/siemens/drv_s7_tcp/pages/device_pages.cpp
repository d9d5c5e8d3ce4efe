#include "drivers/siemens/drv_s7_tcp/pages/device_pages.h"

#include <string>

#include "common/contract/device.h"
#include "drivers/siemens/drv_s7_tcp/models.h"
#include "drivers/siemens/drv_s7_tcp/pages/page_ids.h"
#include "drivers/siemens/drv_s7_tcp/strings.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::s7tcp::pages {
namespace {

constexpr UINT kMaxPort = 65535;
constexpr UINT kWizardOrder[] = {kCommunicationsWizard, kS7CommWizard, kAddressingWizard};
constexpr UINT kNetLinkWizardOrder[] = {kCommunicationsWizard, kAddressingWizard};
constexpr int kTsapDigits = 4;
const WCHAR* const kLinkTypeNames[] = {u"PC", u"PG", u"OP"};
constexpr LinkType kLinkTypes[] = {kLinkPc, kLinkPg, kLinkOp};

CString BlockSizeText(std::int32_t size) {
  CString text;
  text.Format(u"%d", size);
  return text;
}

CString HexText(std::uint16_t value) {
  CString text;
  text.Format(u"%04X", static_cast<unsigned>(value));
  return text;
}

// Four hexadecimal digits at most; any other text is refused as a number out of 0 to 65535.
void DDX_Hex(CDataExchange* dx, int id, std::uint16_t& value) {
  CString text = HexText(value);
  DDX_Text(dx, id, text);
  if (!dx->m_bSaveAndValidate) return;
  const std::u16string_view digits(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  UINT parsed = digits.empty() || digits.size() > kTsapDigits ? kMaxPort + 1 : 0;
  for (const char16_t c : digits) {
    const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                      : c >= u'A' && c <= u'F' ? c - u'A' + 10
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                               : -1;
    if (digit < 0 || parsed > kMaxPort) {
      parsed = kMaxPort + 1;
      break;
    }
    parsed = parsed * 16 + static_cast<UINT>(digit);
  }
  DDV_MinMaxUInt(dx, parsed, 0, kMaxPort);
  value = static_cast<std::uint16_t>(parsed);
}

void LimitEdit(CWnd& page, UINT id, int characters) {
  if (auto* edit = page.GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(characters);
}

}  // namespace

CS7DevicePage::CS7DevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
    : CSettingsObjectPage(entry, wizardTemplate, propertyTemplate, help) {}

LRESULT CS7DevicePage::OnWizardNext() {
  return IsNetLinkModel(Model()) ? WizardStep(kNetLinkWizardOrder, 1) : WizardStep(kWizardOrder, 1);
}
LRESULT CS7DevicePage::OnWizardBack() {
  return IsNetLinkModel(Model()) ? WizardStep(kNetLinkWizardOrder, -1) : WizardStep(kWizardOrder, -1);
}

bool CS7DevicePage::DeviceInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }

BOOL CS7DevicePage::OnApply() {
  if (!IsWizardPage() && DeviceInUse()) {
    if (const UINT message = LockedChange(); message != 0) {
      FwMessageBox(message);
      ReloadSettings();
      ShowSettings();
      SetModifiedFlag(FALSE);
      return TRUE;
    }
  }
  return CSettingsObjectPage::OnApply();
}

CCommunicationsPage::CCommunicationsPage(CDriverPageEntry* entry)
    : CS7DevicePage(entry, kCommunicationsWizard, kCommunicationsProperty, kCommunicationsHelp) {
  TrackChanges({}, {kPort, kMpiId}, {kBlockSize});
}

BOOL CCommunicationsPage::OnInitDialog() {
  LimitEdit(*this, kPort, 5);
  LimitEdit(*this, kMpiId, 3);
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kProtocol))) list->AddString(u"TCP/IP");
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kBlockSize))) {
    for (const std::int32_t size : BlockSizesOf(Model())) list->AddString(BlockSizeText(size));
  }
  return CS7DevicePage::OnInitDialog();
}

void CCommunicationsPage::ReloadSettings() {
  CS7DevicePage::ReloadSettings();
  if (IsWizardPage()) {
    shown_.port = IsNetLinkModel(Model()) ? kDefaultNetLinkPort : kDefaultPort;
    shown_.blockSize = DefaultBlockSize(Model());
  }
}

void CCommunicationsPage::DoDataExchange(CDataExchange* dx) {
  UINT port = shown_.port;
  DDX_Text(dx, kPort, port);
  DDV_MinMaxUInt(dx, port, 0, kMaxPort);
  int protocol = 0;
  DDX_CBIndex(dx, kProtocol, protocol);
  CString blockSize = BlockSizeText(shown_.blockSize);
  DDX_CBString(dx, kBlockSize, blockSize);
  UINT mpiId = shown_.mpiId;
  DDX_Text(dx, kMpiId, mpiId);
  DDV_MinMaxUInt(dx, mpiId, 0, kHighestMpiId);
  if (!dx->m_bSaveAndValidate) return;
  shown_.port = static_cast<std::uint16_t>(port);
  shown_.mpiId = static_cast<std::uint8_t>(mpiId);
  for (const std::int32_t size : BlockSizesOf(Model())) {
    if (BlockSizeText(size) == blockSize) shown_.blockSize = size;
  }
}

void CCommunicationsPage::ApplyControlRules() {
  EnableControl(kProtocol, false);
  EnableControl(kMpiId, IsNetLinkModel(Model()));
  EnableControl(kBlockSize, IsWizardPage() || !DeviceInUse());
}

void CCommunicationsPage::CopyFields(S7DeviceSettings& stored) const {
  stored.port = shown_.port;
  stored.mpiId = shown_.mpiId;
  stored.blockSize = shown_.blockSize;
  stored.protocol = kProtocolTcp;
}

UINT CCommunicationsPage::LockedChange() const {
  return shown_.blockSize != prop_.Get().blockSize ? strings::kBlockSizeInUse : 0;
}

CS7CommPage::CS7CommPage(CDriverPageEntry* entry) : CS7DevicePage(entry, kS7CommWizard, kS7CommProperty, kS7CommHelp) {
  TrackChanges({}, {kRack, kSlot, kLocalTsap, kRemoteTsap}, {kLinkType});
}

BOOL CS7CommPage::OnInitDialog() {
  LimitEdit(*this, kLocalTsap, kTsapDigits);
  LimitEdit(*this, kRemoteTsap, kTsapDigits);
  if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kLinkType))) {
    for (const WCHAR* name : kLinkTypeNames) list->AddString(name);
  }
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kRackSpin))) spin->SetRange32(0, kHighestRack);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kSlotSpin))) {
    spin->SetRange32(kLowestSlot, kHighestSlot);
  }
  return CS7DevicePage::OnInitDialog();
}

void CS7CommPage::DoDataExchange(CDataExchange* dx) {
  int link = 0;
  for (int i = 0; i < 3; ++i) {
    if (kLinkTypes[i] == shown_.linkType) link = i;
  }
  DDX_CBIndex(dx, kLinkType, link);
  int rack = shown_.rack;
  DDX_Text(dx, kRack, rack);
  DDV_MinMaxInt(dx, rack, 0, kHighestRack);
  int slot = shown_.slot;
  DDX_Text(dx, kSlot, slot);
  DDV_MinMaxInt(dx, slot, kLowestSlot, kHighestSlot);
  DDX_Hex(dx, kLocalTsap, shown_.localTsap);
  DDX_Hex(dx, kRemoteTsap, shown_.remoteTsap);
  if (!dx->m_bSaveAndValidate) return;
  shown_.linkType = kLinkTypes[link >= 0 && link < 3 ? link : 0];
  shown_.rack = static_cast<std::uint8_t>(rack);
  shown_.slot = static_cast<std::uint8_t>(slot);
}

void CS7CommPage::ApplyControlRules() {
  const int model = Model();
  const bool cpu = IsDirectS7300Or400(model);
  const bool tsaps = model == kS7200 && (IsWizardPage() || !DeviceInUse());
  for (const UINT id : {kLinkType, kRack, kSlot, kRackSpin, kSlotSpin}) EnableControl(id, cpu);
  for (const UINT id : {kLocalTsap, kRemoteTsap}) EnableControl(id, tsaps);
}

void CS7CommPage::CopyFields(S7DeviceSettings& stored) const {
  stored.linkType = shown_.linkType;
  stored.rack = shown_.rack;
  stored.slot = shown_.slot;
  stored.localTsap = shown_.localTsap;
  stored.remoteTsap = shown_.remoteTsap;
}

UINT CS7CommPage::LockedChange() const {
  const S7DeviceSettings stored = prop_.Get();
  const bool changed = shown_.localTsap != stored.localTsap || shown_.remoteTsap != stored.remoteTsap;
  return changed ? framework_strings::kPageInUse : 0;
}

CAddressingPage::CAddressingPage(CDriverPageEntry* entry)
    : CS7DevicePage(entry, kAddressingWizard, kAddressingProperty, kAddressingHelp) {
  TrackChanges({kBigEndian, kLittleEndian});
}

void CAddressingPage::DoDataExchange(CDataExchange* dx) {
  int order = shown_.littleEndian ? 1 : 0;
  DDX_Radio(dx, kBigEndian, order);
  shown_.littleEndian = order == 1;
}

void CAddressingPage::CopyFields(S7DeviceSettings& stored) const { stored.littleEndian = shown_.littleEndian; }

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CS7DeviceProp*>(entry->customProp) == nullptr) return 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CCommunicationsPage(entry);
      return 1;
    case 1:
      new CS7CommPage(entry);
      return 1;
    case 2:
      new CAddressingPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::s7tcp::pages
