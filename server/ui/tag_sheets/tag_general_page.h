// The tag sheet's general page: the tag's name, description, address, data type, client
// access and scan rate, with the buttons that check the address, offer the device's address
// hints and move the sheet from tag to tag (next, previous, new, duplicate with the next
// address, delete, choose from a list). In single-tag mode the moving buttons are hidden.
#pragma once

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/property_page.h"
#include "server/model/dialogs/bitmap_tool_button.h"
#include "server/model/dialogs/dialog_tool_tip.h"
#include "server/widgets/filter_edits.h"

class CDevice;
class CTag;

class CTagTable;

namespace nx::ui::tags {

class CTagPropertySheet;

// Asks the driver of the table's device whether the address fits a tag; it may bring the
// address, the data type and the access into its own form. True when it accepts; without a
// driver nothing is checked.
bool CheckTagAddress(CTagTable& table, CString& address, DATATYPE& type, int& access, bool showHelp);

class CTagGeneralPage : public CPropertyPage {
 public:
  CTagGeneralPage(CTagPropertySheet& sheet, bool singleTag);

  // Takes the tag's settings; the page is then unchanged.
  void Load(CTag& tag);
  // Writes the settings into the tag when the page was changed (it stays changed until
  // ClearModified).
  void Write(CTag& tag);
  // Enables the moving buttons for the tag at the index of the table (-1: a new tag).
  void UpdateButtons(int index);
  // The raw data type chosen now.
  DATATYPE DataType() const { return m_dataType; }
  void ClearModified();

  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void MarkModified();
  void SetUpButtons();
  void ShowDataType(DATATYPE type);
  void OnValidateNow();
  void OnHints();
  void OnDataTypeChosen();

  CTagPropertySheet& m_sheet;
  bool m_singleTag;
  bool m_activated = false;
  bool m_modified = false;
  CString m_name;
  CString m_description;
  CString m_address;
  int m_access = 1;
  int m_respect = 1;
  DATATYPE m_dataType = DATATYPE_DEFAULT;
  UINT m_scanRate = 0;

  nx::widgets::CNameEdit m_nameEdit;
  CNumericEdit m_scanRateEdit;
  CDialogToolTipCtrl m_toolTip;
  CBitmapToolButton m_validateButton;
  CBitmapToolButton m_hintsButton;
  CBitmapToolButton m_chooseButton;
  CBitmapToolButton m_nextButton;
  CBitmapToolButton m_previousButton;
  CBitmapToolButton m_newButton;
  CBitmapToolButton m_duplicateButton;
  CBitmapToolButton m_deleteButton;
};

}  // namespace nx::ui::tags
