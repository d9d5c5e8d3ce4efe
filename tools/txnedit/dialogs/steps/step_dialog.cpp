#include "tools/txnedit/dialogs/steps/step_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_dialog_services.h"
#include "tools/txnedit/dialogs/steps/step_templates.h"

namespace nx::txnedit::steps {

CTxnStepDialog::CTxnStepDialog(UINT templateId, UINT helpContext, unsigned kind, const StepDialogArgs& args,
                               bool describe)
    // The templates are registered before the first dialog looks its template up.
    : CDialog((RegisterStepTemplates(), templateId), args.parent),
      m_step(args.step),
      m_table(args.table),
      m_insertAt(args.insertAt),
      m_describe(describe) {
  if (m_step == nullptr) {
    m_newStep.reset(txn::CTxnCommand::Create(kind));
    m_step = m_newStep.get();
  }
  m_description = m_step->GetDescription();
  HandleCommand(IDHELP, [helpContext] {
    if (StepServices().showHelp) StepServices().showHelp(helpContext);
  });
}

CTxnStepDialog::~CTxnStepDialog() = default;

void CTxnStepDialog::AddNumber(UINT edit, UINT spin, UINT lower, UINT upper, int maxChars) {
  Number& number = m_numbers.emplace_back();
  number.edit = edit;
  number.spin = spin;
  number.lower = lower;
  number.upper = upper;
  number.maxChars = maxChars;
}

CTxnStepDialog::Number* CTxnStepDialog::FindNumber(UINT edit) {
  for (Number& number : m_numbers)
    if (number.edit == edit) return &number;
  return nullptr;
}

void CTxnStepDialog::ExchangeNumber(CDataExchange* dx, UINT edit, UINT& value) {
  DDX_Text(dx, static_cast<int>(edit), value);
  if (const Number* number = FindNumber(edit)) DDV_MinMaxUInt(dx, value, number->lower, number->upper);
}

void CTxnStepDialog::RulesFollow(UINT control) {
  HandleNotification(BN_CLICKED, control, [this] { ApplyRules(); });
  HandleNotification(CBN_SELCHANGE, control, [this] { ApplyRules(); });
}

BOOL CTxnStepDialog::OnInitDialog() {
  for (Number& number : m_numbers) {
    number.control.SubclassDlgItem(number.edit, this);
    number.control.LimitText(number.maxChars);
    if (number.spin == 0) continue;
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(number.spin))) {
      spin->SetBuddy(&number.control);
      spin->SetRange32(static_cast<int>(number.lower), static_cast<int>(number.upper));
    }
  }
  FillLists();
  LoadValues();
  CDialog::OnInitDialog();
  ApplyRules();
  return TRUE;
}

void CTxnStepDialog::DoDataExchange(CDataExchange* dx) {
  if (m_describe) DDX_Text(dx, static_cast<int>(ids::kDescription), m_description);
}

void CTxnStepDialog::OnOK() {
  if (!UpdateData(TRUE) || !CheckValues()) return;
  StoreValues();
  if (m_describe) m_step->SetDescription(m_description);
  if (m_newStep) {
    if (m_table == nullptr || !m_table->InsertCommand(m_step, m_insertAt)) {
      EndDialog(IDCANCEL);
      return;
    }
    m_newStep.release();
  }
  EndDialog(IDOK);
}

bool CTxnStepDialog::Refuse(UINT textId, UINT control, UINT icon) {
  AfxMessageBox(textId, MB_OK | icon);
  GotoDlgCtrl(GetDlgItem(static_cast<int>(control)));
  return false;
}

bool CTxnStepDialog::RefuseText(const CString& text, UINT control) {
  AfxMessageBox(text, MB_OK);
  GotoDlgCtrl(GetDlgItem(static_cast<int>(control)));
  return false;
}

void CTxnStepDialog::ExchangeOptionPair(CDataExchange* dx, bool& second) {
  if (dx->m_bSaveAndValidate)
    second = Checked(ids::kOptionB);
  else
    CheckRadioButton(static_cast<int>(ids::kOptionA), static_cast<int>(ids::kOptionB),
                     static_cast<int>(second ? ids::kOptionB : ids::kOptionA));
}

void CTxnStepDialog::Enable(UINT control, bool enable) {
  if (CWnd* window = GetDlgItem(static_cast<int>(control))) window->EnableWindow(enable ? TRUE : FALSE);
}

}  // namespace nx::txnedit::steps
