/*
 * Edits a working copy of a tag's scaling and checks its ranges. Load fills the copy,
 * DoDataExchange moves it to and from the controls, and Write hands it to the tag. The raw type
 * belongs to the general page and is asked for through the sheet whenever needed, so the page
 * checks on each activation whether scaling is still possible. The chosen scaling type lives in
 * m_type, apart from the copy's own Type, until Write joins them.
 */
#include "server/ui/tag_sheets/tag_scaling_page.h"

#include "common/contract/tag.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/help.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/tags/data_type_forms.h"
#include "server/ui/tag_sheets/tag_property_sheet.h"
#include "server/ui/tag_sheets/tag_sheet_ids.h"

namespace nx::ui::tags {
namespace {

// In the order of m_rangeEdits, which OnInitDialog pairs with these IDs by index.
constexpr UINT kRangeEdits[] = {kRawLowEdit, kRawHighEdit, kScaledLowEdit, kScaledHighEdit};
// The controls that only a scaling other than none uses.
constexpr UINT kScalingControls[] = {kRawLowEdit,    kRawHighEdit,    kScaledLowEdit, kScaledHighEdit, kScaledTypeList,
                                     kClampLowCheck, kClampHighCheck, kNegateCheck,   kUnitsEdit};
constexpr int kFieldChars = 32;

bool TakesNoScaling(DATATYPE raw) { return raw == DATATYPE_BOOLEAN || raw == DATATYPE_STRING; }

void EnableControl(CWnd& page, UINT id, bool enable) {
  if (CWnd* control = page.GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

// A range value within the data type's limits (the library's number range message).
void ExchangeLimited(CDataExchange* dx, UINT id, double& value, DATATYPE type, bool check) {
  DDX_Text(dx, static_cast<int>(id), value);
  // Reached only when saving with a scaling on; otherwise limits would block a page whose ranges
  // are unused.
  if (check) DDV_MinMaxDouble(dx, value, GetDataTypeMin(type), GetDataTypeMax(type));
}

}  // namespace

CTagScalingPage::CTagScalingPage(CTagPropertySheet& sheet) : CPropertyPage(kScalingPageTemplate), m_sheet(sheet) {
  m_psp.dwFlags |= PSP_HASHELP;
  for (UINT id : {kRawHighEdit, kRawLowEdit, kScaledHighEdit, kScaledLowEdit, kUnitsEdit}) {
    HandleNotification(EN_CHANGE, id, [this] { MarkModified(); });
  }
  for (UINT id : {kScalingNone, kScalingLinear, kScalingSquareRoot}) {
    HandleNotification(BN_CLICKED, id, [this] { OnTypeClicked(); });
  }
  for (UINT id : {kClampHighCheck, kClampLowCheck, kNegateCheck}) {
    HandleNotification(BN_CLICKED, id, [this] { MarkModified(); });
  }
  HandleNotification(CBN_SELCHANGE, kScaledTypeList, [this] { MarkModified(); });
  HandleCommand(IDHELP, [] { model::Dialogs().WinHelp(kHelpScaling, HELP_CONTEXT); });
}

void CTagScalingPage::Load(const CScaling& scaling, bool modified) {
  m_scaling = scaling;
  m_type = scaling.Type;
  SetModifiedState(modified);
}

void CTagScalingPage::Write(CTag& tag) {
  if (m_type == CScaling::kNone) {
    // No scaling is stored as none at all. The ranges stay in m_scaling, so choosing a type again
    // on this page brings them back.
    tag.SetScaling(nullptr);
  } else {
    m_scaling.Type = m_type;
    tag.SetScaling(&m_scaling);
  }
}

void CTagScalingPage::MarkModified() {
  // Filling the edits also raises change notifications; those before the first activation are not
  // the user's and are ignored.
  if (m_activated) SetModifiedState(true);
}

void CTagScalingPage::SetModifiedState(bool modified) {
  m_modified = modified;
  // Load may run before the page has a window; then only the member takes the state.
  if (m_hWnd != nullptr) SetModified(modified ? TRUE : FALSE);
}

DATATYPE CTagScalingPage::RawType() const { return model::ScalarDataType(m_sheet.RawDataType()); }

BOOL CTagScalingPage::OnInitDialog() {
  for (int i = 0; i < 4; ++i) {
    m_rangeEdits[i].SubclassDlgItem(kRangeEdits[i], this);
    m_rangeEdits[i].LimitText(kFieldChars);
  }
  if (auto* units = GetDlgItemAs<CEdit>(kUnitsEdit)) units->LimitText(kFieldChars);
  if (auto* types = GetDlgItemAs<CComboBox>(kScaledTypeList)) {
    for (int type = DATATYPE_CHAR; type <= DATATYPE_DOUBLE; ++type) {
      types->AddString(DataTypeName(static_cast<DATATYPE>(type)));
    }
  }
  // The base class comes last because it fills the controls: the type list needs its names by then
  // for the scaled type to be selected.
  return CPropertyPage::OnInitDialog();
}

BOOL CTagScalingPage::OnSetActive() {
  const BOOL shown = CPropertyPage::OnSetActive();
  // Set before the check below, whose MarkModified would otherwise do nothing.
  m_activated = true;
  // The raw type may have become Boolean or String on the general page since the last visit. The
  // switch to none counts as a change, so that an apply removes the scaling from the tag.
  if (m_type != CScaling::kNone && TakesNoScaling(RawType())) {
    m_type = CScaling::kNone;
    UpdateData(FALSE);
    MarkModified();
  }
  EnableControls();
  return shown;
}

void CTagScalingPage::EnableControls() {
  const bool scalable = !TakesNoScaling(RawType());
  EnableControl(*this, kScalingLinear, scalable);
  EnableControl(*this, kScalingSquareRoot, scalable);
  // Reads the button rather than m_type, which after a click still holds the previous choice until
  // the next exchange.
  const bool scaling = IsDlgButtonChecked(kScalingNone) == 0;
  for (UINT id : kScalingControls) EnableControl(*this, id, scaling);
}

void CTagScalingPage::OnTypeClicked() {
  EnableControls();
  MarkModified();
}

void CTagScalingPage::DoDataExchange(CDataExchange* dx) {
  // The order matters: the scaling type decides whether ranges are checked, and the scaled data
  // type gives the limits of the scaled range, so both are exchanged before the range values.
  DDX_Radio(dx, kScalingNone, m_type);
  if (!dx->m_bSaveAndValidate) SetDlgItemText(kRawTypeText, DataTypeName(RawType()));
  CString scaledName = DataTypeName(m_scaling.ScaledDataType);
  DDX_CBString(dx, kScaledTypeList, scaledName);
  if (dx->m_bSaveAndValidate) m_scaling.ScaledDataType = ParseDataTypeName(scaledName);
  const bool check = dx->m_bSaveAndValidate && m_type != CScaling::kNone;
  ExchangeLimited(dx, kRawLowEdit, m_scaling.RawLow, RawType(), check);
  ExchangeLimited(dx, kRawHighEdit, m_scaling.RawHigh, RawType(), check);
  ExchangeLimited(dx, kScaledLowEdit, m_scaling.ScaledLow, m_scaling.ScaledDataType, check);
  ExchangeLimited(dx, kScaledHighEdit, m_scaling.ScaledHigh, m_scaling.ScaledDataType, check);
  // Both ranges must rise strictly. Raw 0 to 100 with scaled 10 to 10 is refused with the focus on
  // the scaled low edit; if the raw range fails, its low edit gets the focus, whatever the scaled
  // one holds.
  if (check && !(m_scaling.RawLow < m_scaling.RawHigh && m_scaling.ScaledLow < m_scaling.ScaledHigh)) {
    dx->PrepareEditCtrl(m_scaling.RawLow < m_scaling.RawHigh ? kScaledLowEdit : kRawLowEdit);
    MessageBoxById(kMsgRangeNotRising);
    // Fail throws, so the clamps, units and negation below are not read and UpdateData returns
    // FALSE, which stops the sheet's apply.
    dx->Fail();
  }
  DDX_Check(dx, kClampLowCheck, m_scaling.ClampLow);
  DDX_Check(dx, kClampHighCheck, m_scaling.ClampHigh);
  DDX_Text(dx, kUnitsEdit, m_scaling.Units);
  DDX_Check(dx, kNegateCheck, m_scaling.NegateValue);
}

}  // namespace nx::ui::tags
