// The phone book entry dialog: the name, number and description of an entry of a book, or of
// a new entry that OK adds to the book. OK refuses, in this order, an empty name, a name
// beginning with "_", another entry's name (case ignored) and an empty number, keeping the
// dialog open.
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"

class CPhoneBook;
class CPhoneBookEntry;

class CPhoneBookEntryDialog : public CDialog {
 public:
  // On an entry of the book; without one, on a new entry.
  CPhoneBookEntryDialog(CPhoneBook* book, CPhoneBookEntry* entry, CWnd* parent = nullptr);
  // Deletes a new entry that the book did not take.
  ~CPhoneBookEntryDialog() override;

  CPhoneBookEntry* GetEntry() const { return m_entry; }

  // After the checks the entry takes the texts; an entry in no table is added to the book
  // (when the book refuses it the dialog ends cancelled).
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CPhoneBook* m_book;
  std::unique_ptr<CPhoneBookEntry> m_newEntry;  // until the book takes it
  CPhoneBookEntry* m_entry;
  CString m_name;
  CString m_number;
  CString m_description;
};
