/*
 * Lays out and runs the dialogs of six small steps. Each dialog copies its step's settings into
 * members in LoadValues, exchanges them with the controls in DoDataExchange, checks them in
 * CheckValues where it has rules of its own, and writes them back in StoreValues. The members are
 * a working copy, so these settings reach the step only in StoreValues. The forms share a few
 * control IDs: kValue is a label, a message or a comment depending on the dialog.
 */
#include "tools/txnedit/dialogs/steps/flow_dialogs.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/steps/form_builder.h"
#include "tools/txnedit/dialogs/steps/shared_lists.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_dialog_services.h"
#include "tools/txnedit/dialogs/steps/step_templates.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txnedit::steps {
namespace {

constexpr int kCommentChars = 64;
constexpr UINT kEventTypes = 3;

// Lets one dialog class edit both steps, whose text fields belong to separate types. Any kind
// other than Go To is cast to a Label, so callers must pass only these two.
CString& TextOf(txn::CTxnCommand& step) {
  return step.GetKind() == txn::kStepGoTo ? static_cast<txn::CTxnGoToCmd&>(step).text
                                          : static_cast<txn::CTxnLabelCmd&>(step).text;
}

}  // namespace

// Meant to run once, before the dialogs are opened: each Finish appends a template without looking
// for an earlier one with the same ID.
void AddFlowStepForms() {
  for (const auto& [id, caption] : {std::pair{ids::kGoToDialog, u"Go To command properties"},
                                    std::pair{ids::kLabelDialog, u"Label command properties"}}) {
    FormBuilder(id, caption).Text(u"&Label:", ids::kValue).Text(u"&Description:", ids::kDescription).Finish();
  }
  FormBuilder(ids::kLogEventDialog, u"Log Event command properties")
      .Text(u"&Message:", ids::kValue)
      .Combo(u"Event &type:", ids::kChoice)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kPauseDialog, u"Pause command parameters")
      .Number(u"&Pause (ms):", ids::kCount, ids::kCountSpin)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kCommentDialog, u"Add Comment")
      .Heading(u"&Insert your comments below (Max. 64 chars)")
      .Text(u"", ids::kValue)
      .Finish();
  // Passing CBS_DROPDOWN replaces the default CBS_DROPDOWNLIST, which gives the box an edit part
  // where a name not in the list can be typed.
  FormBuilder(ids::kFunctionBlockDialog, u"Insert Function Block")
      .Combo(u"&Function block:", ids::kChoice, CBS_DROPDOWN | CBS_AUTOHSCROLL)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
}

// Go To: the label to resume at, which must not be empty.
class CTxnGoToDlg : public CTxnStepDialog {
 public:
  explicit CTxnGoToDlg(const StepDialogArgs& args) : CTxnGoToDlg(ids::kGoToDialog, 5210, txn::kStepGoTo, args) {}

 protected:
  CTxnGoToDlg(UINT templateId, UINT help, unsigned kind, const StepDialogArgs& args)
      : CTxnStepDialog(templateId, help, kind, args) {}

  void LoadValues() override { m_label = TextOf(*GetStep()); }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(ids::kValue), m_label);
    CTxnStepDialog::DoDataExchange(dx);
  }
  bool CheckValues() override { return !m_label.IsEmpty() || Refuse(texts::kEnterLabel, ids::kValue); }
  void StoreValues() override { TextOf(*GetStep()) = m_label; }

  CString m_label;
};

// Label: a label no other Label step of the table has (compared with case).
class CTxnLabelDlg final : public CTxnGoToDlg {
 public:
  explicit CTxnLabelDlg(const StepDialogArgs& args) : CTxnGoToDlg(ids::kLabelDialog, 5211, txn::kStepLabel, args) {}

 private:
  bool CheckValues() override {
    if (!CTxnGoToDlg::CheckValues()) return false;
    txn::CTxnCommandTable* table = GetTable();
    for (int i = 0; table != nullptr && i < table->GetCount(); ++i) {
      txn::CTxnCommand* other = table->GetAt(i);
      // Skips the step being edited, or pressing OK on an unchanged label would find itself as the
      // duplicate. The kind test must also precede the cast below, since other steps are not
      // CTxnLabelCmd objects.
      if (other == GetStep() || other->GetKind() != txn::kStepLabel) continue;
      // With labels "Start" and "Retry" in the table, changing "Retry" to "Start" is refused,
      // while "start" is accepted.
      if (static_cast<txn::CTxnLabelCmd*>(other)->text == m_label) return Refuse(texts::kDuplicateLabel, ids::kValue);
    }
    return true;
  }
};

class CTxnLogEventDlg final : public CTxnStepDialog {
 public:
  explicit CTxnLogEventDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kLogEventDialog, 5212, txn::kStepLogEvent, args) {}

 private:
  void FillLists() override {
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kChoice));
    // The list position is stored as the event type. The combo has no CBS_SORT style, so AddString
    // appends and text i lands at position i.
    for (UINT i = 0; i < kEventTypes; ++i) list->AddString(LoadEditorText(texts::kEventTypeFirst + i));
  }
  void LoadValues() override {
    auto& step = StepAs<txn::CTxnLogEventCmd>();
    m_message = step.message;
    // A stored type outside 0 to 2 has no list entry, so it is shown as the first one: 7 becomes
    // 0.
    m_type = step.eventType < kEventTypes ? static_cast<int>(step.eventType) : 0;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(ids::kValue), m_message);
    DDX_CBIndex(dx, static_cast<int>(ids::kChoice), m_type);
    CTxnStepDialog::DoDataExchange(dx);
  }
  bool CheckValues() override { return !m_message.IsEmpty() || Refuse(texts::kEnterEventMessage, ids::kValue); }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnLogEventCmd>();
    step.message = m_message;
    // The index is -1 when nothing is selected; cast to a DWORD that would be 4294967295, so 0 is
    // stored instead.
    step.eventType = m_type < 0 ? 0 : static_cast<DWORD>(m_type);
  }

  CString m_message;
  int m_type = 0;
};

class CTxnPauseDlg final : public CTxnStepDialog {
 public:
  explicit CTxnPauseDlg(const StepDialogArgs& args) : CTxnStepDialog(ids::kPauseDialog, 5213, txn::kStepPause, args) {
    AddNumber(ids::kCount, ids::kCountSpin, 10, 1000);
  }

 private:
  BOOL OnInitDialog() override {
    CTxnStepDialog::OnInitDialog();
    // Steps of 10 ms, of 100 ms once an arrow has been held for a second.
    UDACCEL steps[] = {{0, 10}, {1, 100}};
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(ids::kCountSpin))) spin->SetAccel(2, steps);
    return TRUE;
  }
  void LoadValues() override { m_pause = StepAs<txn::CTxnPauseCmd>().milliseconds; }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeNumber(dx, ids::kCount, m_pause);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void StoreValues() override { StepAs<txn::CTxnPauseCmd>().milliseconds = m_pause; }

  UINT m_pause = 0;
};

class CTxnAddCommentDlg final : public CTxnStepDialog {
 public:
  explicit CTxnAddCommentDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kCommentDialog, 5325, txn::kStepComment, args, false) {}

 private:
  // Limits what the user can type or paste, not text set by the program, so a longer stored
  // comment still appears whole and is left to DDV_MaxChars.
  void FillLists() override { GetDlgItemAs<CEdit>(static_cast<int>(ids::kValue))->SetLimitText(kCommentChars); }
  void LoadValues() override { m_comment = StepAs<txn::CTxnCommentCmd>().text; }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(ids::kValue), m_comment);
    // Must directly follow the DDX_Text of its control, because a failed check returns the focus
    // to the control exchanged last. The form has no description edit, and this exchange does not
    // go on to the base class.
    DDV_MaxChars(dx, m_comment, kCommentChars);
  }
  void StoreValues() override { StepAs<txn::CTxnCommentCmd>().text = m_comment; }

  CString m_comment;
};

class CTxnInsertFunctionBlockDlg final : public CTxnStepDialog {
 public:
  explicit CTxnInsertFunctionBlockDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kFunctionBlockDialog, 5326, txn::kStepFunctionBlock, args) {}

 private:
  void FillLists() override {
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kChoice));
    txn::CTxnGlobalProfile* global = StepServices().globalProfile ? StepServices().globalProfile() : nullptr;
    // Without a global profile the list stays empty, but a name can still be typed.
    if (global == nullptr) return;
    txn::CTxnFunctionBlockTable& blocks = global->GetFunctionBlocks();
    for (int i = 0; i < blocks.GetCount(); ++i) list->AddString(blocks.GetAt(i)->GetName());
  }
  void LoadValues() override {
    m_name = StepAs<txn::CTxnFunctionBlockCmd>().functionBlockName;
    auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kChoice));
    // The list must be filled before this runs. Taking the selected entry's text back into m_name
    // makes the box show what is selected; with no selection, as in an empty list, the step's own
    // name stays.
    SelectExactOrFirst(*list, m_name);
    if (list->GetCurSel() != CB_ERR) list->GetLBText(list->GetCurSel(), m_name);
  }
  void DoDataExchange(CDataExchange* dx) override {
    // The box's text is the name, whether chosen or typed.
    if (dx->m_bSaveAndValidate)
      GetDlgItemText(static_cast<int>(ids::kChoice), m_name);
    else
      SetDlgItemText(static_cast<int>(ids::kChoice), m_name);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void StoreValues() override { StepAs<txn::CTxnFunctionBlockCmd>().functionBlockName = m_name; }

  CString m_name;
};

StepDialogPtr MakeFlowStepDialog(unsigned kind, const StepDialogArgs& args) {
  switch (kind) {
    case txn::kStepGoTo:
      return std::make_unique<CTxnGoToDlg>(args);
    case txn::kStepLabel:
      return std::make_unique<CTxnLabelDlg>(args);
    case txn::kStepLogEvent:
      return std::make_unique<CTxnLogEventDlg>(args);
    case txn::kStepPause:
      return std::make_unique<CTxnPauseDlg>(args);
    case txn::kStepComment:
      return std::make_unique<CTxnAddCommentDlg>(args);
    case txn::kStepFunctionBlock:
      return std::make_unique<CTxnInsertFunctionBlockDlg>(args);
    default:
      // Null tells the caller to try the next family of dialogs.
      return nullptr;
  }
}

}  // namespace nx::txnedit::steps
