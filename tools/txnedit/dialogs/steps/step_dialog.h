// The base of every step dialog. It is made on a step of its kind, or on none, when it makes
// a new step with the kind's defaults that OK inserts into the command table at the insert
// position. Opening subclasses and limits the numeric edits, fills the lists, loads the
// working values from the step, shows them and applies the enabling rules; OK reads the
// controls back with their range checks, runs the dialog's own checks (each refusal shows its
// text and keeps the dialog open), writes the step, ending with the description, and inserts
// a new step. A step the dialog made and no table took is deleted with the dialog.
#pragma once

#include <deque>
#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/numeric_edit.h"
#include "tools/txnedit/model/command.h"

namespace nx::txnedit::steps {

// What every step dialog is made on: the step (null: a new one), the command table that
// holds it or will, the insert position of a new step and the parent window.
struct StepDialogArgs {
  txn::CTxnCommand* step;
  txn::CTxnCommandTable* table;
  int insertAt;
  CWnd* parent;
};

class CTxnStepDialog : public CDialog {
 public:
  ~CTxnStepDialog() override;

  txn::CTxnCommand* GetStep() const { return m_step; }
  txn::CTxnCommandTable* GetTable() const { return m_table; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  // What the dialogs and their selectors build on.
  // A numeric edit: subclassed as unsigned decimal, limited to `maxChars` and its spin (0:
  // none) given its buddy and the range, which the exchange checks.
  void AddNumber(UINT edit, UINT spin, UINT lower, UINT upper, int maxChars = 4);
  // The value of a numeric edit added before, with its range check when saving.
  void ExchangeNumber(CDataExchange* dx, UINT edit, UINT& value);
  // Applies the enabling rules whenever the control is clicked or changes selection.
  void RulesFollow(UINT control);
  // The dialog's own pair of options (ids::kOptionA, ids::kOptionB): whether B is chosen.
  void ExchangeOptionPair(CDataExchange* dx, bool& second);
  void Enable(UINT control, bool enable);
  bool Checked(UINT control) const { return IsDlgButtonChecked(static_cast<int>(control)) == BST_CHECKED; }

 protected:
  // `describe`: the dialog has the description edit.
  CTxnStepDialog(UINT templateId, UINT helpContext, unsigned kind, const StepDialogArgs& args, bool describe = true);

  template <class T>
  T& StepAs() const {
    return static_cast<T&>(*m_step);
  }

  // Opening, in this order: the lists, the working values from the step, then the rules.
  virtual void FillLists() {}
  virtual void LoadValues() = 0;
  virtual void ApplyRules() {}
  // OK's own checks after the range checks: false (after Refuse) keeps the dialog open.
  virtual bool CheckValues() { return true; }
  virtual void StoreValues() = 0;

  // The description edit; a derived exchange calls it last.
  void DoDataExchange(CDataExchange* dx) override;

  // Shows the text (plain box, or with `icon`) and focuses the control; always false.
  bool Refuse(UINT textId, UINT control, UINT icon = 0);
  bool RefuseText(const CString& text, UINT control);

 private:
  struct Number {
    UINT edit = 0;
    UINT spin = 0;
    UINT lower = 0;
    UINT upper = 0;
    int maxChars = 4;
    CNumericEdit control{CNumericEdit::kUnsigned};
  };
  Number* FindNumber(UINT edit);

  txn::CTxnCommand* m_step;
  std::unique_ptr<txn::CTxnCommand> m_newStep;  // until a table takes it
  txn::CTxnCommandTable* m_table;
  int m_insertAt;
  bool m_describe;
  CString m_description;
  std::deque<Number> m_numbers;
};

using StepDialogPtr = std::unique_ptr<CTxnStepDialog>;

}  // namespace nx::txnedit::steps
