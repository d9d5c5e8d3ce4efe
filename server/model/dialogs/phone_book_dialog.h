// The phone book dialog: the entries of a book in a list, with picture buttons to add an
// entry (New), edit the selected one (Properties, also a double click on it) and delete it
// (Delete, after a Yes to the question when the server asks before deletions). The dialog
// changes the book it is given.
#pragma once

#include "platform/ui/dialog.h"
#include "server/model/dialogs/bitmap_tool_button.h"
#include "server/model/dialogs/dialog_tool_tip.h"
#include "server/model/dialogs/phone_book_list_ctrl.h"

class CPhoneBook;

class CPhoneBookDialog : public CDialog {
 public:
  explicit CPhoneBookDialog(CPhoneBook* book, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 private:
  void OnNew();
  void OnProperties();
  void OnDelete();
  // Properties and Delete are for the selected entry only.
  void EnableEntryButtons();

  CPhoneBook* m_book;
  CPhoneBookListCtrl m_list;
  CBitmapToolButton m_newButton;
  CBitmapToolButton m_propertiesButton;
  CBitmapToolButton m_deleteButton;
  CDialogToolTipCtrl m_toolTip;
};

namespace nx::model {

// Runs the dialog modally on the book.
void RunPhoneBookDialog(CPhoneBook& book, CWnd* parent);

}  // namespace nx::model
