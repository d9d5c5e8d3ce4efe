#include "drivers/ge/drv_ge_egd/pages/dialogs.h"

#include <array>
#include <string_view>

#include "drivers/ge/drv_ge_egd/ip_text.h"
#include "drivers/ge/drv_ge_egd/pages/page_ids.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/kit/pages/spin_range.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace nx::ge::egd::pages {
namespace {

constexpr int kHighestNumber = 99999;
constexpr int kShortestPeriod = 10;
constexpr int kLongestPeriod = 3600000;
constexpr int kHighestGroup = 32;
constexpr int kHighestWordPoint = 32767;
constexpr int kHighestBitLow = 32753;
constexpr int kHighestBitHigh = 32760;
constexpr std::array<UDACCEL, 1> kPeriodSteps{{{0, 10}}};

int Id(UINT id) { return static_cast<int>(id); }

void Number(CDataExchange* dx, UINT id, std::int32_t& value, int low, int high) {
  int number = value;
  DDX_Text(dx, Id(id), number);
  DDV_MinMaxInt(dx, number, low, high);
  value = number;
}

// The check of a saved value: its message and the focus on the control exchanged last.
void Refuse(CDataExchange* dx, UINT message) {
  FwMessageBox(message);
  dx->Fail();
}

template <class List, class Match>
bool OtherHas(const List& list, int self, Match match) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (static_cast<int>(i) != self && match(*list[i])) return true;
  }
  return false;
}

std::u16string_view View(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

void SetUpNumber(CWnd& dialog, UINT edit, UINT spin, int characters, int low, int high, bool stepsOfTen = false) {
  kit::pages::LimitEdit(dialog, edit, characters);
  kit::pages::SetSpinRange(dialog, spin, static_cast<UINT>(low), static_cast<UINT>(high),
                           stepsOfTen ? std::span<const UDACCEL>(kPeriodSteps) : std::span<const UDACCEL>());
}

bool IsAliasCharacter(WCHAR ch) {
  return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_';
}

}  // namespace

DriverResources::DriverResources() : m_scope(FwGetResourceHandle()) {}

// ---- consumer exchanges ----

CConsumerExchangeDlg::CConsumerExchangeDlg(const Consumers& list, int self, const CEgdConsumerExchange& values,
                                           CWnd* parent)
    : CDialog(kConsumerDialog, parent), m_list(list), m_self(self), m_values(values) {}

BOOL CConsumerExchangeDlg::OnInitDialog() {
  SetUpNumber(*this, kIdEdit, kIdSpin, 5, 0, kHighestNumber);
  SetUpNumber(*this, kExchangeNumberEdit, kExchangeNumberSpin, 5, 0, kHighestNumber);
  SetUpNumber(*this, kGroupEdit, kGroupSpin, 2, 0, kHighestGroup);
  SetUpNumber(*this, kPeriodEdit, kPeriodSpin, 7, kShortestPeriod, kLongestPeriod, true);
  SetUpNumber(*this, kTimeoutEdit, kTimeoutSpin, 7, kShortestPeriod, kLongestPeriod, true);
  return CDialog::OnInitDialog();
}

void CConsumerExchangeDlg::DoDataExchange(CDataExchange* dx) {
  CEgdConsumerExchange& v = m_values;
  const bool save = dx->m_bSaveAndValidate != FALSE;
  Number(dx, kIdEdit, v.id, 0, kHighestNumber);
  if (save && OtherHas(m_list, m_self, [&](const CEgdConsumerExchange& e) { return e.id == v.id; })) {
    Refuse(dx, strings::kIdInUse);
  }
  DDX_Text(dx, Id(kProducerIdEdit), v.producerId);
  if (save && !IsValidIpText(View(v.producerId))) Refuse(dx, strings::kEnterProducerId);
  Number(dx, kExchangeNumberEdit, v.exchangeNumber, 0, kHighestNumber);
  if (save && OtherHas(m_list, m_self, [&](const CEgdConsumerExchange& e) {
        return e.exchangeNumber == v.exchangeNumber && e.producerId.CompareNoCase(v.producerId) == 0;
      })) {
    Refuse(dx, strings::kExchangeNumberInUse);
  }
  Number(dx, kGroupEdit, v.groupId, 0, kHighestGroup);
  Number(dx, kPeriodEdit, v.consumedPeriod, kShortestPeriod, kLongestPeriod);
  Number(dx, kTimeoutEdit, v.updateTimeout, kShortestPeriod, kLongestPeriod);
}

// ---- producer exchanges ----

CProducerExchangeDlg::CProducerExchangeDlg(CEgdDeviceProp& prop, const Producers& list, int self,
                                           const CEgdProducerExchange& values, CWnd* parent)
    : CDialog(kProducerDialog, parent), m_prop(prop), m_list(list), m_self(self), m_values(values) {
  HandleNotification(CBN_SELCHANGE, kConsumedTypeList, [this] { ShowAddressControl(); });
}

BOOL CProducerExchangeDlg::OnInitDialog() {
  SetUpNumber(*this, kIdEdit, kIdSpin, 5, 0, kHighestNumber);
  SetUpNumber(*this, kExchangeNumberEdit, kExchangeNumberSpin, 5, 0, kHighestNumber);
  SetUpNumber(*this, kIntervalEdit, kIntervalSpin, 7, kShortestPeriod, kLongestPeriod, true);
  if (auto* types = GetDlgItemAs<CComboBox>(Id(kConsumedTypeList))) {
    for (const UINT text : {strings::kGroupId, strings::kIp, strings::kName}) {
      CString name;
      name.LoadString(text);
      types->AddString(name);
    }
  }
  if (auto* names = GetDlgItemAs<CComboBox>(Id(kAliasNameList))) {
    for (const CEgdAlias& alias : m_prop.CopyAliases()) names->AddString(alias.name);
    names->SetCurSel(0);
  }
  const BOOL result = CDialog::OnInitDialog();
  // The reply rate is shown and never edited.
  for (const UINT id : {kReplyRateEdit, kReplyRateSpin}) {
    if (CWnd* control = GetDlgItem(Id(id))) control->EnableWindow(FALSE);
  }
  ShowAddressControl();
  return result;
}

void CProducerExchangeDlg::ShowAddressControl() {
  auto* types = GetDlgItemAs<CComboBox>(Id(kConsumedTypeList));
  const bool name = types != nullptr && types->GetCurSel() == static_cast<int>(ConsumedType::Name);
  if (CWnd* edit = GetDlgItem(Id(kAddressEdit))) edit->ShowWindow(name ? SW_HIDE : SW_SHOW);
  if (CWnd* list = GetDlgItem(Id(kAliasNameList))) list->ShowWindow(name ? SW_SHOW : SW_HIDE);
}

void CProducerExchangeDlg::DoDataExchange(CDataExchange* dx) {
  CEgdProducerExchange& v = m_values;
  const bool save = dx->m_bSaveAndValidate != FALSE;
  Number(dx, kIdEdit, v.id, 0, kHighestNumber);
  Number(dx, kExchangeNumberEdit, v.exchangeNumber, 0, kHighestNumber);
  if (save &&
      OtherHas(m_list, m_self, [&](const CEgdProducerExchange& e) { return e.exchangeNumber == v.exchangeNumber; })) {
    Refuse(dx, strings::kExchangeNumberInUse);
  }
  int type = static_cast<int>(v.consumedType);
  DDX_CBIndex(dx, Id(kConsumedTypeList), type);
  const auto chosen = static_cast<ConsumedType>(type >= 0 ? type : static_cast<int>(ConsumedType::Address));
  CString address = v.consumedAddress;
  if (chosen == ConsumedType::Name) {
    DDX_CBString(dx, Id(kAliasNameList), address);
  } else {
    DDX_Text(dx, Id(kAddressEdit), address);
  }
  if (save) {
    const std::optional<std::uint32_t> destination = m_prop.ResolveConsumedAddress(chosen, address);
    if (!destination) Refuse(dx, strings::kEnterConsumedAddress);
    v.consumedType = chosen;
    v.consumedAddress = address;
    v.destination = *destination;
  }
  Number(dx, kIntervalEdit, v.producerInterval, kShortestPeriod, kLongestPeriod);
}

// ---- ranges ----

CRangeDlg::CRangeDlg(const CEgdRange& values, CWnd* parent) : CDialog(kRangeDialog, parent), m_values(values) {}

BOOL CRangeDlg::OnInitDialog() {
  if (auto* references = GetDlgItemAs<CComboBox>(Id(kReferenceList))) {
    for (std::size_t i = 0; i < kReferenceCount; ++i) {
      references->AddString(std::u16string(ReferenceText(static_cast<int>(i))).c_str());
    }
  }
  SetUpNumber(*this, kLowPointEdit, kLowPointSpin, 5, 0, kHighestWordPoint);
  SetUpNumber(*this, kHighPointEdit, kHighPointSpin, 5, 0, kHighestWordPoint);
  return CDialog::OnInitDialog();
}

void CRangeDlg::DoDataExchange(CDataExchange* dx) {
  CEgdRange& v = m_values;
  const bool save = dx->m_bSaveAndValidate != FALSE;
  DDX_CBIndex(dx, Id(kReferenceList), v.reference);
  const bool words = IsWordReference(v.reference);
  Number(dx, kLowPointEdit, v.low, 0, words ? kHighestWordPoint : kHighestBitLow);
  if (save && !words && (v.low - 1) % 8 != 0) Refuse(dx, strings::kBitLowPointEntry);
  Number(dx, kHighPointEdit, v.high, 0, words ? kHighestWordPoint : kHighestBitHigh);
  if (save && !words && v.high % 8 != 0) Refuse(dx, strings::kBitHighPointEntry);
  if (save && v.high < v.low) Refuse(dx, strings::kHighBelowLowEntry);
}

// ---- aliases ----

CAliasDlg::CAliasDlg(const CEgdAlias& values, CWnd* parent)
    : CDialog(kAliasDialog, parent), m_values(values), m_nameEdit(IsAliasCharacter) {}

BOOL CAliasDlg::OnInitDialog() {
  m_nameEdit.SubclassDlgItem(Id(kAliasEdit), this);
  return CDialog::OnInitDialog();
}

void CAliasDlg::DoDataExchange(CDataExchange* dx) {
  const bool save = dx->m_bSaveAndValidate != FALSE;
  DDX_Text(dx, Id(kAliasEdit), m_values.name);
  if (save && m_values.name.IsEmpty()) Refuse(dx, strings::kEnterAlias);
  DDX_Text(dx, Id(kAddressEdit), m_values.ipAddress);
  if (save && !IsValidIpText(View(m_values.ipAddress))) Refuse(dx, strings::kEnterIpAddress);
}

}  // namespace nx::ge::egd::pages
