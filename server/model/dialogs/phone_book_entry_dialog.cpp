/*
 * Edits copies of an entry's three texts and writes them back only after every check has passed,
 * so a cancelled or refused edit leaves the entry as it was. The constructor fills the copies,
 * DoDataExchange moves them to and from the edits, and OnOK checks, stores and, for an entry in no
 * table, adds.
 */
#include "server/model/dialogs/phone_book_entry_dialog.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/dialogs/phone_book_dialog_ids.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/modem/phone_book.h"
#include "server/model/modem/phone_book_texts.h"

namespace {

using nx::model::kEntryDescriptionEdit;
using nx::model::kEntryNameEdit;
using nx::model::kEntryNumberEdit;

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, 0xFFFF, u"&Name:", 0, {10, 12, 80, 28}},
    {WC_EDIT, kEntryNameEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {85, 10, 330, 30}},
    {WC_STATIC, 0xFFFF, u"N&umber:", 0, {10, 42, 80, 58}},
    {WC_EDIT, kEntryNumberEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {85, 40, 330, 60}},
    {WC_STATIC, 0xFFFF, u"&Description:", 0, {10, 72, 80, 88}},
    {WC_EDIT, kEntryDescriptionEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {85, 70, 330, 90}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {100, 104, 170, 126}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {180, 104, 250, 126}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {260, 104, 330, 126}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {nx::model::kPhoneBookEntryDialog, u"Phone Book Entry", {340, 136}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CPhoneBookEntryDialog::CPhoneBookEntryDialog(CPhoneBook* book, CPhoneBookEntry* entry, CWnd* parent)
    : CDialog(nx::model::kPhoneBookEntryDialog, parent), m_book(book), m_entry(entry) {
  // A new entry is owned here from the start, and m_entry points to it, so the remaining code
  // treats new and existing entries alike.
  if (m_entry == nullptr) {
    m_newEntry = std::make_unique<CPhoneBookEntry>();
    m_entry = m_newEntry.get();
  }
  m_name = m_entry->GetName();
  m_number = m_entry->GetText();
  m_description = m_entry->GetDescription();
  HandleCommand(IDHELP, [] { nx::model::Dialogs().WinHelp(nx::model::kPhoneBookEntryHelpTopic, HELP_CONTEXT); });
}

// Defined here because the unique_ptr needs the complete CPhoneBookEntry to delete it, and the
// header only declares that class.
CPhoneBookEntryDialog::~CPhoneBookEntryDialog() = default;

void CPhoneBookEntryDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kEntryNameEdit, m_name);
  // Each length check directly follows the exchange of its own edit, the control it applies to.
  DDV_MaxChars(dx, m_name, CPhoneBookEntry::kMaxNameLength);
  DDX_Text(dx, kEntryNumberEdit, m_number);
  DDV_MaxChars(dx, m_number, CPhoneBookEntry::kMaxNumberLength);
  DDX_Text(dx, kEntryDescriptionEdit, m_description);
  DDV_MaxChars(dx, m_description, CPhoneBookEntry::kMaxDescriptionLength);
}

void CPhoneBookEntryDialog::OnOK() {
  // A text over its limit fails the exchange and leaves the dialog open.
  if (!UpdateData(TRUE)) return;
  if (const UINT problem = m_book->CheckEntry(m_entry, m_name, m_number)) {
    MessageBoxById(problem, static_cast<const WCHAR*>(m_name));
    // An empty number is the one problem of the number edit; the others concern the name, so the
    // focus goes there.
    const UINT edit = problem == nx::model::kMsgEntryNumberEmpty ? kEntryNumberEdit : kEntryNameEdit;
    GotoDlgCtrl(GetDlgItem(static_cast<int>(edit)));
    return;
  }
  m_entry->SetName(m_name);
  m_entry->SetText(m_number);
  m_entry->SetDescription(m_description);
  if (!m_entry->IsInTable()) {
    if (m_book->Add(m_entry) < 0) {
      EndDialog(IDCANCEL);
      return;
    }
    // Gives up ownership without deleting; m_entry stays valid for GetEntry, which the caller uses
    // to show the new row. When Add fails, ownership stays here and the destructor deletes the
    // entry.
    if (m_entry == m_newEntry.get()) m_newEntry.release();
  }
  EndDialog(IDOK);
}
