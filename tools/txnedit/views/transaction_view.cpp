/*
 * Shows the steps of one transaction in a virtual list and carries out the edits on them. The list
 * control knows only a row count; it asks for its cells through OnChildNotify, and SupplyRow
 * answers from the transaction. After steps are added or removed the count must therefore be set
 * again, while other changes need only a repaint. Editing, deleting and pasting change the
 * transaction, set the document's modified flag and call Validate. The transaction is borrowed and
 * may be null, which the entry points test before they touch it.
 */
#include "tools/txnedit/views/transaction_view.h"

#include <vector>

#include "platform/ui/bitmap_table.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/editor/step_dialog_registry.h"
#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/model/transaction_validation.h"
#include "tools/txnedit/views/context_menu.h"
#include "tools/txnedit/views/pane_pictures.h"
#include "tools/txnedit/views/step_rows.h"
#include "tools/txnedit/views/view_strings.h"

namespace nx::txnedit {
namespace {

using namespace nx::txn;

constexpr UINT kStepIcons = 189;
constexpr int kIconWidth = 14;
constexpr int kValidIcon = 0;
// These are positions in the list that StepPictures returns, and the two must change together.
constexpr int kInvalidIcon = 2;
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The size is that of the whole strip, three cells of 14 by 14 side by side, so 42 by 14.
// OnInitialUpdate loads it by the same id and cuts it at kIconWidth.
const nx::ui::BitmapDeclaration kBitmaps[] = {{kStepIcons, {3 * kIconWidth, kIconWidth}, StepPictures()}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

// The order fixes the column numbers that SupplyRow switches on.
constexpr const char16_t* kColumns[] = {u"Step", u"Command", u"Value/Format", u"Description"};

// The context menu's four sub-menus of step commands.
// 0: a separator.
const UINT kWriteCommands[] = {32807, 32844, 32808, 32809, 32810, 32811, 0,    32837,
                               32833, 32834, 32832, 32841, 32812, 32872, 32870};
const UINT kReadCommands[] = {32831, 32814};
const UINT kConditionalCommands[] = {32816, 32819, 32843, 32817, 32840, 32868, 32869};
const UINT kProcessingCommands[] = {32822, 32836, 32871, 32842, 32824, 32825, 32826,
                                    32829, 32827, 32846, 32830, 32838, 32839, 32845};

template <std::size_t N>
MenuEntry SubMenu(const char16_t* title, const UINT (&commands)[N], bool writeTransaction, bool functionBlock) {
  // The array comes by reference, so its length is deduced and a command added to a list above
  // needs no count changed.
  MenuEntry menu;
  menu.title = title;
  for (const UINT command : commands) {
    // Steps that only a write transaction runs, and Update Tag outside function blocks.
    const bool writeOnly = command == 32810 || command == 32834 || command == 32870;
    // AcceptsPasted applies the same limits to pasted steps, so a change here belongs there too.
    // In a function block's transaction, for example, the Read menu keeps only Read Response, and
    // the Write menu loses Write Data, Modify Byte and Cache Write Value.
    if ((writeOnly && !writeTransaction) || (command == commands::kUpdateTag && functionBlock)) continue;
    menu.items.push_back({command});
  }
  return menu;
}

bool IsFunctionBlockTransaction(const CTxnTransaction& transaction) {
  return transaction.GetKind() == kTxnFunctionBlock;
}

}  // namespace

// Handlers are registered before there is a window or a transaction, so each of them has to cope
// with a null transaction.
CTransactionView::CTransactionView(CGADocument& document) : m_document(document) { HandleCommands(); }

BOOL CTransactionView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // LVS_OWNERDATA makes the list virtual and has to be given at creation. LVS_SHOWSELALWAYS keeps
  // the selected steps visible while another pane has the focus.
  return CListView::Create(className, text, style | LVS_OWNERDATA | LVS_SHOWSELALWAYS, rect, parent, id);
}

void CTransactionView::OnInitialUpdate() {
  CListCtrl& list = GetListCtrl();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 4; ++i) list.InsertColumn(i, kColumns[i], LVCFMT_LEFT, 100);
  if (m_icons.Create(kStepIcons, kIconWidth, 3, kMagenta)) list.SetImageList(&m_icons, LVSIL_SMALL);
  CListView::OnInitialUpdate();
}

void CTransactionView::HandleCommands() {
  for (const StepKindEntry& entry : StepKinds()) {
    // The kind is copied into the handler, which runs long after this loop has ended.
    HandleCommand(entry.command, [this, kind = entry.kind] {
      // A null step asks EditStep for a new one of this kind.
      if (m_transaction != nullptr) EditStep(nullptr, kind, GetInsertIndex());
    });
  }
  HandleCommand(commands::kCut, [this] { CutSelectedSteps(); });
  HandleCommand(commands::kCopy, [this] { CopySelectedSteps(); });
  HandleCommand(commands::kPaste, [this] { PasteSteps(); });
  HandleCommand(commands::kRefreshValidation, [this] { Validate(); });
}

// The view keeps the bare pointer and never deletes the transaction. Whoever deletes it has to set
// another one or null here first, since later repaints read through it.
void CTransactionView::SetTransaction(CTxnTransaction* transaction) {
  CListCtrl& list = GetListCtrl();
  SetRedraw(FALSE);
  // The list is emptied while the old transaction is still set, so that no row of the old one is
  // looked up in the new one.
  list.SetItemCount(0);
  m_transaction = transaction;
  if (m_transaction != nullptr) list.SetItemCount(m_transaction->GetCommandCount());
  SetRedraw(TRUE);
  Invalidate();
}

void CTransactionView::Recount() {
  GetListCtrl().SetItemCount(m_transaction != nullptr ? m_transaction->GetCommandCount() : 0);
  Invalidate();
}

// Returns the only selected row, or the focused row when several are selected: with rows 2, 5 and
// 7 selected and the focus on 5 the result is 5, not 2. It is -1 without a transaction or a
// selection.
int CTransactionView::GetFirstSelected() const {
  if (m_transaction == nullptr) return -1;
  const CListCtrl& list = GetListCtrl();
  const int first = list.GetNextItem(-1, LVNI_SELECTED);
  if (first < 0 || list.GetSelectedCount() == 1) return first;
  const int focused = list.GetNextItem(-1, LVNI_FOCUSED);
  return focused >= 0 ? focused : first;
}

// New steps go in before the selected row. With nothing selected the index equals the step count,
// which appends: 6 in a transaction of six steps.
int CTransactionView::GetInsertIndex() const {
  const int selected = GetFirstSelected();
  if (selected >= 0) return selected;
  return m_transaction != nullptr ? m_transaction->GetCommandCount() : 0;
}

// Edits the given step, or makes a new one of the kind at the index when step is null. A kind
// without a dialog is created and inserted here. For a kind with one, the opener gets the
// transaction, kind and index, and this method inserts nothing itself; any answer but IDOK ends
// the edit without marking the document modified.
void CTransactionView::EditStep(CTxnCommand* step, unsigned kind, int index) {
  if (m_transaction == nullptr) return;
  if (step != nullptr) kind = step->GetKind();
  const StepKindEntry* entry = StepKindOf(kind);
  const bool hasDialog = entry != nullptr && entry->hasDialog;
  if (!hasDialog && step == nullptr) {
    CTxnCommand* created = CTxnCommand::Create(kind);
    if (created == nullptr) return;
    // The transaction takes over the step only when the insertion succeeds; after a refusal it
    // still belongs to this method and has to be deleted here.
    if (!m_transaction->InsertCommand(created, index)) {
      delete created;
      return;
    }
  } else if (hasDialog) {
    // A kind whose dialog is not there opens nothing and changes nothing.
    const StepDialogOpener* open = FindStepDialog(kind);
    if (open == nullptr || (*open)({m_document, *m_transaction, step, kind, index, this}) != IDOK) return;
  }
  // Only a new step changes the number of rows. For an edited one the repaint in Validate is
  // enough.
  if (step == nullptr) OnHint(ViewHint::kStepAdded);
  m_document.SetModified(true);
  Validate();
}

void CTransactionView::EditSelectedStep() {
  const int row = GetFirstSelected();
  // This also covers a null transaction, for which GetFirstSelected returns -1, so the access
  // below needs no test of its own.
  if (row < 0) return;
  CTxnCommand* step = m_transaction->GetAt(row);
  EditStep(step, step->GetKind(), row);
}

void CTransactionView::DeleteSelectedSteps(bool confirm) {
  if (m_transaction == nullptr || GetListCtrl().GetSelectedCount() == 0) return;
  if (confirm && AfxMessageBox(strings::kDeleteCommands, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  CListCtrl& list = GetListCtrl();
  SetRedraw(FALSE);
  // The rows are collected before anything is removed, because each removal shifts the steps
  // behind it while the list still counts the old rows.
  std::vector<int> rows;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  // Rows come in ascending order, so each one has moved up by the number already deleted: rows 1,
  // 3 and 4 are removed at indexes 1, 2 and 2.
  int deleted = 0;
  for (const int row : rows) {
    // By index: a step table keeps its steps in execution order, not in name order.
    CTxnCommand* step = m_transaction->GetAt(row - deleted);
    // Taken out of the table first and deleted afterwards, so the table never holds a pointer to a
    // freed step.
    m_transaction->GetCommands().RemoveAt(row - deleted);
    delete step;
    ++deleted;
    // Uses the old row number, as the list's own rows have not changed yet. Without this the
    // selection would stay on the steps that move up into these rows.
    list.SetItemState(row, 0, LVIS_SELECTED);
  }
  SetRedraw(TRUE);
  Recount();
  Validate();
  m_document.SetModified(true);
}

void CTransactionView::CopySelectedSteps() {
  if (m_transaction == nullptr) return;
  CListCtrl& list = GetListCtrl();
  // Borrowed pointers in row order; the steps stay in the transaction.
  std::vector<CTxnCommand*> steps;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    steps.push_back(m_transaction->GetAt(row));
  // With nothing selected the clipboard keeps its former content.
  if (steps.empty()) return;
  try {
    WriteClipboardSteps(&m_document.Clipboard(), steps);
  } catch (...) {
    // A copy that cannot be written leaves what was written; a paste reads what it can.
  }
}

void CTransactionView::CutSelectedSteps() {
  if (m_transaction == nullptr || GetListCtrl().GetSelectedCount() == 0) return;
  // The copy has to come first, since the deletion frees the steps it reads. The deletion does not
  // ask, as the cut itself is the user's request.
  CopySelectedSteps();
  DeleteSelectedSteps(false);
  m_document.SetModified(true);
}

// Needs a transaction, which PasteSteps has tested. Each kind is covered by at most one rule, so a
// refused step shows one message.
bool CTransactionView::AcceptsPasted(unsigned kind) {
  const unsigned into = m_transaction->GetKind();
  UINT refusal = 0;
  if (kind == kStepUpdateTag && into == kTxnFunctionBlock) refusal = strings::kNoUpdateTagHere;
  if (kind == kStepWriteData && into != kTxnWrite) refusal = strings::kNoWriteDataHere;
  if (kind == kStepModifyByte && into != kTxnWrite) refusal = strings::kNoModifyByteHere;
  if (kind == kStepFunctionBlock && into == kTxnFunctionBlock) refusal = strings::kNoFunctionBlockHere;
  if (kind == kStepCacheWriteValue && into != kTxnWrite) refusal = strings::kNoCacheWriteValueHere;
  if (refusal == 0) return true;
  AfxMessageBox(refusal, MB_OK);
  return false;
}

// An Update Tag step names the tag of its new transaction, or in a block's transaction a tag
// of the block by exactly that name, else none (which the validation then reports).
void CTransactionView::BindPastedUpdateTag(CTxnCommand& step) {
  if (step.GetKind() != kStepUpdateTag) return;
  auto& update = static_cast<CTxnUpdateTagCmd&>(step);
  CTableObj* owner = m_transaction->GetParent();
  if (owner == nullptr) return;
  if (owner->GetType() == kTypeTag) {
    // Whatever name was copied gives way to the owner's: a step copied from one tag and pasted
    // into the transaction of another updates the new tag.
    update.tagName = owner->GetName();
  } else if (owner->GetType() == kTypeTagBlock) {
    CTxnTagTable& tags = static_cast<CTxnTagBlock*>(owner)->GetTags();
    bool found = false;
    for (int i = 0; i < tags.GetCount() && !found; ++i) found = CString(tags.GetAt(i)->GetName()) == update.tagName;
    // The step list shows the emptied name as "Undefined".
    if (!found) update.tagName.Empty();
  }
}

void CTransactionView::PasteSteps() {
  if (m_transaction == nullptr) return;
  ClipboardContent content;
  // Clipboard content of another kind, such as copied tree objects, is ignored here.
  if (!ReadClipboard(&m_document.Clipboard(), content) || content.kind != ClipboardKind::kSteps) return;
  int index = GetInsertIndex();
  SetRedraw(FALSE);
  for (std::unique_ptr<CTxnCommand>& step : content.steps) {
    // A refused step is skipped and the rest are still pasted. The index does not move, so no gap
    // arises.
    if (!AcceptsPasted(step->GetKind())) continue;
    BindPastedUpdateTag(*step);
    // After a failed insertion the unique_ptr still owns the step, and it is freed together with
    // the rest of the content. Steps inserted before it stay.
    if (!m_transaction->InsertCommand(step.get(), index)) break;
    // Ownership passes to the transaction only now; without the release the step would be deleted
    // twice.
    step.release();
    // Keeps the copied order: three steps pasted at index 2 land at 2, 3 and 4. Without it each
    // one would go in before the last and the order would be reversed.
    ++index;
  }
  SetRedraw(TRUE);
  Recount();
  Validate();
  m_document.SetModified(true);
}

// Verbose makes each later validation show its problems in message boxes; switching it on with a
// transaction set shows the present ones at once.
void CTransactionView::SetVerbose(bool verbose) {
  m_verbose = verbose;
  if (m_transaction != nullptr) Validate();
  Invalidate();
}

void CTransactionView::Validate() {
  // An empty transaction is not checked and brings up no messages.
  if (m_transaction == nullptr || m_transaction->GetCommandCount() == 0) return;
  const std::vector<ValidationProblem> problems = ValidateTransaction(*m_transaction, m_document.Globals().Profile());
  if (m_verbose) {
    for (const ValidationProblem& problem : problems) {
      CString text;
      text.LoadString(problem.text);
      // A step number above 0 is added to the message, as in " 3"; other problems are shown by
      // their text alone.
      if (problem.step > 0) text.AppendFormat(u" %d", problem.step);
      AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
  }
  // The icons are read from the steps' IsValid when the rows are painted, so a repaint is needed
  // for them to follow the check.
  Invalidate();
}

std::array<int, 4> CTransactionView::GetColumnWidths() const {
  std::array<int, 4> widths{};
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = GetListCtrl().GetColumnWidth(static_cast<int>(i));
  return widths;
}

void CTransactionView::SetColumnWidths(const std::array<int, 4>& widths) {
  for (std::size_t i = 0; i < widths.size(); ++i) GetListCtrl().SetColumnWidth(static_cast<int>(i), widths[i]);
}

void CTransactionView::OnHint(ViewHint hint) {
  // These two hints mean that a step was added, so the row count has to follow. Any other hint can
  // change only what the rows say.
  if (hint == ViewHint::kStepAdded || hint == ViewHint::kFunctionStepAdded) {
    Recount();
  } else {
    Invalidate();
  }
}

void CTransactionView::SupplyRow(LVITEMW& item) {
  // The list may ask for a row that is gone, between a change to the steps and the next Recount.
  if (m_transaction == nullptr || item.iItem < 0 || item.iItem >= m_transaction->GetCommandCount()) return;
  CTxnCommand& step = *m_transaction->GetAt(item.iItem);
  if (item.mask & LVIF_IMAGE) item.iImage = step.IsValid() ? kValidIcon : kInvalidIcon;
  // A request for the icon alone ends here, with the image already filled in.
  if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
  switch (item.iSubItem) {
    case 0:
      m_cell = StepNumberText(item.iItem);
      break;
    case 1:
      // The value is worked out for this column too, because a comment without text shows no
      // command name.
      m_cell = StepCommandText(step, StepValueText(step, *m_transaction));
      break;
    case 2:
      m_cell = StepValueText(step, *m_transaction);
      break;
    default:
      m_cell = step.GetDescription();
      break;
  }
  // m_cell is a member, so the text outlives this call and stays as it is until the next cell is
  // asked for.
  HandOutText(m_cell, item.pszText, item.cchTextMax);
}

// The entries depend on the transaction's kind, the selection and the clipboard. The chosen
// command goes to m_commandWindow, not straight to this view.
void CTransactionView::ShowContextMenu(CPoint point) {
  if (m_transaction == nullptr) return;
  const bool functionBlock = IsFunctionBlockTransaction(*m_transaction);
  const bool write = m_transaction->GetKind() == kTxnWrite;
  const bool selected = GetListCtrl().GetSelectedCount() > 0;
  std::vector<MenuEntry> entries{SubMenu(u"Write Commands...", kWriteCommands, write, functionBlock),
                                 SubMenu(u"Read Commands...", kReadCommands, write, functionBlock),
                                 SubMenu(u"Conditional Commands...", kConditionalCommands, write, functionBlock),
                                 SubMenu(u"Processing Commands...", kProcessingCommands, write, functionBlock)};
  if (!functionBlock) {
    entries.push_back({});
    entries.push_back({commands::kInsertFunctionBlock});
  }
  entries.push_back({});
  entries.push_back({commands::kRefreshValidation});
  if (selected) {
    entries.push_back({});
    entries.push_back({commands::kCut});
    entries.push_back({commands::kCopy});
  }
  const bool paste = m_document.ClipboardKind() == ClipboardKind::kSteps;
  if (paste) {
    // With a selection, Paste joins the group that Cut and Copy have opened; without one it needs
    // a separator of its own.
    if (!selected) entries.push_back({});
    entries.push_back({commands::kPaste});
  }
  if (selected) {
    entries.push_back({commands::kDelete});
    entries.push_back({});
    entries.push_back({commands::kProperties});
  }
  TrackCommandMenu(m_commandWindow, entries, point);
}

// The list's notifications to its parent come back here. TRUE means that the message is dealt
// with; codes not listed go to the base class.
BOOL CTransactionView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case LVN_GETDISPINFOW:
      SupplyRow(reinterpret_cast<NMLVDISPINFOW*>(header)->item);
      return TRUE;
    case NM_DBLCLK:
      EditSelectedStep();
      return TRUE;
    case NM_RCLICK:
      // Off the rows nothing stays selected; the list then asks for the context menu.
      if (reinterpret_cast<NMITEMACTIVATE*>(header)->iItem < 0) {
        CListCtrl& list = GetListCtrl();
        // Clearing a row does not disturb the walk, because the next search starts after that row.
        for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
          list.SetItemState(row, 0, LVIS_SELECTED);
      }
      *result = 0;
      // The zero result lets the control go on with its default handling, which brings
      // WM_CONTEXTMENU to WindowProc. As the selection is cleared by then, the menu leaves out
      // Cut, Copy, Delete and Properties.
      return TRUE;
    default:
      return CListView::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT CTransactionView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    // The macros read the coordinates as signed numbers, which matters on a screen to the left of
    // or above the main one, where they are negative.
    ShowContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return 0;
  }
  return CListView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::txnedit
