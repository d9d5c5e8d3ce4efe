#include "server/model/dialogs/address_hint_dialog.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/dialogs/dialog_texts.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_strings.h"

namespace {

using nx::model::AddressForm;
using nx::model::kAddressHintList;
using nx::model::kAddressHintNote;
using nx::model::kAddressHintType;

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, 0xFFFF, u"&Data type:", 0, {10, 13, 90, 31}},
    {WC_COMBOBOX, kAddressHintType, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {95, 10, 300, 250}},
    {WC_LISTVIEW,
     kAddressHintList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 40, 560, 290}},
    {WC_STATIC, kAddressHintNote, u"", 0, {10, 296, 560, 326}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {570, 40, 640, 62}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {570, 70, 640, 92}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {570, 100, 640, 122}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {nx::model::kAddressHintDialog, u"Address Hints", {650, 332}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

enum Column { kAddressColumn, kTypesColumn, kArraysColumn, kExampleColumn };
constexpr int kColumnWidths[] = {210, 170, 90, 80};

CString TypeNames(const AddressForm& form) {
  CString names;
  for (const DATATYPE type : form.types) {
    if (!names.IsEmpty()) names += u", ";
    names += DataTypeName(type);
  }
  return names;
}

// The example of the form: the candidate as the driver writes it, for the first of the form's
// types it takes it with; empty when it takes it with none.
std::u16string ExampleOf(CDevice& device, const AddressForm& form) {
  CDriver* driver = device.GetDriver();
  const std::u16string candidate = nx::model::ExampleCandidate(form);
  if (driver == nullptr || candidate.empty()) return {};
  for (const DATATYPE type : form.types) {
    CString address(candidate.c_str());
    int dataType = type;
    int access = -1;
    if (driver->IsAddressValid(&device, address, dataType, access, false, false)) {
      return static_cast<const WCHAR*>(address);
    }
  }
  return {};
}

}  // namespace

CAddressHintDialog::CAddressHintDialog(CDevice* device, CWnd* parent, DATATYPE type)
    : CDialog(nx::model::kAddressHintDialog, parent), m_device(device), m_type(type) {
  HandleNotify(LVN_ITEMCHANGED, kAddressHintList, [this](NMHDR*, LRESULT*) { EnableOk(); });
  HandleNotify(NM_DBLCLK, kAddressHintList, [this](NMHDR*, LRESULT*) {
    if (ChosenForm() >= 0) OnOK();
  });
  HandleNotification(CBN_SELCHANGE, kAddressHintType, [this] { ShowForms(); });
  HandleCommand(IDHELP, [this] { ShowModelHelp(); });
}

BOOL CAddressHintDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = GetDlgItemAs<CListCtrl>(kAddressHintList);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  const UINT titles[] = {nx::model::kTextColumnAddress, nx::model::kTextColumnDataTypes, nx::model::kTextColumnArrays,
                         nx::model::kTextColumnExample};
  for (int column = 0; column < static_cast<int>(std::size(titles)); ++column) {
    list->InsertColumn(column, nx::model::DialogText(titles[column]), LVCFMT_LEFT, kColumnWidths[column]);
  }
  ReadForms();
  FillTypes();
  ShowForms();
  // Help that cannot open is not offered: the line below the list says why.
  CDriver* driver = m_device->GetDriver();
  if (driver != nullptr && !driver->HasHelpFile()) {
    GetDlgItem(IDHELP)->EnableWindow(FALSE);
    CString note;
    note.Format(nx::model::host::ServerText(nx::model::host::kMsgNoHelpFile), driver->GetHelpPath());
    SetDlgItemText(kAddressHintNote, note);
  }
  return TRUE;
}

void CAddressHintDialog::ReadForms() {
  // The model's hints in the driver's order (the device's hint table keeps them by name).
  std::vector<nx::model::AddressHintLine> lines;
  CDriver* driver = m_device->GetDriver();
  if (const CModelInfo* model = driver != nullptr ? driver->FindModel(m_device->GetModel()) : nullptr) {
    for (UINT index = 0; index < model->GetNumHints(); ++index) {
      const CHint& hint = model->GetHint(index);
      lines.push_back({static_cast<const WCHAR*>(hint.GetText()), hint.GetDataType()});
    }
  }
  m_forms = nx::model::GroupAddressHints(lines);
  for (AddressForm& form : m_forms) form.example = ExampleOf(*m_device, form);
}

void CAddressHintDialog::FillTypes() {
  for (const AddressForm& form : m_forms) {
    for (const DATATYPE type : form.types) {
      if (std::find(m_types.begin(), m_types.end(), type) == m_types.end()) m_types.push_back(type);
    }
  }
  std::sort(m_types.begin(), m_types.end());
  auto* types = GetDlgItemAs<CComboBox>(kAddressHintType);
  types->AddString(nx::model::DialogText(nx::model::kTextAllDataTypes));
  for (const DATATYPE type : m_types) types->AddString(DataTypeName(type));
  const auto shown = std::find(m_types.begin(), m_types.end(), m_type);
  types->SetCurSel(shown == m_types.end() ? 0 : static_cast<int>(shown - m_types.begin()) + 1);
}

DATATYPE CAddressHintDialog::ChosenType() const {
  const int chosen = GetDlgItemAs<CComboBox>(kAddressHintType)->GetCurSel();
  return chosen >= 1 && chosen <= static_cast<int>(m_types.size()) ? m_types[static_cast<std::size_t>(chosen) - 1]
                                                                   : DATATYPE_DEFAULT;
}

void CAddressHintDialog::ShowForms() {
  auto* list = GetDlgItemAs<CListCtrl>(kAddressHintList);
  list->DeleteAllItems();
  const DATATYPE type = ChosenType();
  const CString arrays = nx::model::DialogText(nx::model::kTextArraysShape);
  for (std::size_t index = 0; index < m_forms.size(); ++index) {
    const AddressForm& form = m_forms[index];
    if (type != DATATYPE_DEFAULT && std::find(form.types.begin(), form.types.end(), type) == form.types.end()) {
      continue;
    }
    const int row = list->InsertItem(list->GetItemCount(), form.range.c_str());
    list->SetItemText(row, kTypesColumn, TypeNames(form));
    list->SetItemText(row, kArraysColumn, form.arrays ? static_cast<const WCHAR*>(arrays) : u"");
    list->SetItemText(row, kExampleColumn, form.example.c_str());
    list->SetItemData(row, index);
  }
  if (list->GetItemCount() > 0) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EnableOk();
}

int CAddressHintDialog::ChosenForm() const {
  const auto* list = GetDlgItemAs<CListCtrl>(kAddressHintList);
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  return row < 0 ? -1 : static_cast<int>(list->GetItemData(row));
}

void CAddressHintDialog::OnOK() {
  const int chosen = ChosenForm();
  if (chosen < 0) return;
  const AddressForm& form = m_forms[static_cast<std::size_t>(chosen)];
  m_hint = (form.example.empty() ? form.lowest : form.example).c_str();
  CDialog::OnOK();
}

void CAddressHintDialog::EnableOk() { GetDlgItem(IDOK)->EnableWindow(ChosenForm() >= 0 ? TRUE : FALSE); }

void CAddressHintDialog::ShowModelHelp() {
  if (CDriver* driver = m_device->GetDriver()) driver->ShowModelHelp(m_device->GetModel());
}
