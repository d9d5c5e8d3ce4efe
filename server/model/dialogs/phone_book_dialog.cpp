/*
 * Connects the phone book's list, its three picture buttons and the entry dialog. Commands and
 * list notifications are bound in the constructor; OnInitDialog then attaches the buttons, the
 * tooltips and the list, in that order. The handlers take the selected record from the list,
 * change the entry or the book directly, and then bring the list into line. There is no cancel
 * step: Close only ends the dialog.
 */
#include "server/model/dialogs/phone_book_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/dialogs/dialog_texts.h"
#include "server/model/dialogs/phone_book_dialog_ids.h"
#include "server/model/dialogs/phone_book_entry_dialog.h"
#include "server/model/modem/phone_book.h"
#include "server/model/modem/phone_book_texts.h"
#include "server/widgets/confirm_deletions.h"

namespace {

using nx::model::kPhoneBookDelete;
using nx::model::kPhoneBookList;
using nx::model::kPhoneBookNew;
using nx::model::kPhoneBookProperties;

// BS_BITMAP makes the button draw its picture, which leaves the caption free to serve as tooltip
// text.
constexpr DWORD kToolButton = BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP;

// The buttons' captions are their tooltips.
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_LISTVIEW,
     kPhoneBookList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 40, 410, 240}},
    {WC_BUTTON, kPhoneBookNew, u"New Entry", kToolButton, {10, 10, 34, 34}},
    {WC_BUTTON, kPhoneBookProperties, u"Properties", kToolButton, {38, 10, 62, 34}},
    {WC_BUTTON, kPhoneBookDelete, u"Delete", kToolButton, {66, 10, 90, 34}},
    {WC_BUTTON, IDOK, u"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, {260, 250, 330, 272}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {340, 250, 410, 272}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{nx::model::kPhoneBookDialog, u"Phone Book", {420, 282}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CPhoneBookDialog::CPhoneBookDialog(CPhoneBook* book, CWnd* parent)
    : CDialog(nx::model::kPhoneBookDialog, parent), m_book(book) {
  HandleCommand(kPhoneBookNew, [this] { OnNew(); });
  HandleCommand(kPhoneBookProperties, [this] { OnProperties(); });
  HandleCommand(kPhoneBookDelete, [this] { OnDelete(); });
  HandleNotify(NM_DBLCLK, kPhoneBookList, [this](NMHDR*, LRESULT*) { OnProperties(); });
  // Sent when a row loses the selection as well as when one gains it, so the buttons also turn
  // grey again.
  HandleNotify(LVN_ITEMCHANGED, kPhoneBookList, [this](NMHDR*, LRESULT*) { EnableEntryButtons(); });
  HandleCommand(IDHELP, [] { nx::model::Dialogs().WinHelp(nx::model::kPhoneBookHelpTopic, HELP_CONTEXT); });
}

BOOL CPhoneBookDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // New is not switched off by this dialog, so one picture serves both states.
  m_newButton.LoadBitmaps(nx::model::kPhoneBookNewBitmap, nx::model::kPhoneBookNewBitmap);
  m_propertiesButton.LoadBitmaps(nx::model::kPhoneBookPropertiesBitmap, nx::model::kPhoneBookPropertiesDisabledBitmap);
  m_deleteButton.LoadBitmaps(nx::model::kPhoneBookDeleteBitmap, nx::model::kPhoneBookDeleteDisabledBitmap);
  m_newButton.SubclassDlgItem(kPhoneBookNew, this);
  m_propertiesButton.SubclassDlgItem(kPhoneBookProperties, this);
  m_deleteButton.SubclassDlgItem(kPhoneBookDelete, this);
  m_toolTip.Create(this);
  for (CWnd* button : {static_cast<CWnd*>(&m_newButton), static_cast<CWnd*>(&m_propertiesButton),
                       static_cast<CWnd*>(&m_deleteButton)}) {
    m_toolTip.AddToolTip(button);
  }
  // The buttons are taken over before the list is filled, because item changes during the fill
  // already reach EnableEntryButtons.
  m_list.Attach(kPhoneBookList, this);
  m_list.Fill(m_book);
  // Needed for an empty book, where no item change arrives and the template's buttons would stay
  // enabled.
  EnableEntryButtons();
  return TRUE;
}

void CPhoneBookDialog::EnableEntryButtons() {
  const BOOL selected = m_list.GetSelectedItem() != -1 ? TRUE : FALSE;
  m_propertiesButton.Enable(selected);
  m_deleteButton.Enable(selected);
}

void CPhoneBookDialog::OnNew() {
  CPhoneBookEntryDialog dialog(m_book, nullptr, this);
  if (dialog.DoModal() == IDOK) m_list.SetRecord(dialog.GetEntry());
}

void CPhoneBookDialog::OnProperties() {
  auto* entry = static_cast<CPhoneBookEntry*>(m_list.GetSelectedRecord());
  // A double click on the empty part of the list also arrives here, with no record selected.
  if (entry == nullptr) return;
  // Cleared before the edit so that the mark tells afterwards whether this edit changed the entry;
  // a mark left from earlier would cause a needless sort.
  entry->SetModified(false);
  CPhoneBookEntryDialog dialog(m_book, entry, this);
  if (dialog.DoModal() == IDOK && entry->IsModified()) m_list.Sort();
}

void CPhoneBookDialog::OnDelete() {
  CTableObj* entry = m_list.GetSelectedRecord();
  if (entry == nullptr) return;
  if (nx::widgets::ConfirmDeletions() &&
      AfxMessageBox(nx::model::DialogText(nx::model::kMsgConfirmEntryDelete), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  // The entry was fetched beforehand because the selection goes with the row. The row goes first,
  // so the list holds no row for a deleted entry.
  m_list.DeleteSelected();
  entry->Delete();
}

namespace nx::model {

void RunPhoneBookDialog(CPhoneBook& book, CWnd* parent) {
  CPhoneBookDialog dialog(&book, parent);
  // The result is not needed, since each change has already been made in the book.
  dialog.DoModal();
}

}  // namespace nx::model
