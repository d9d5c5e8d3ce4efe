// What the identification pages of the property sheet and the wizard share: the name
// checks, the numeric ID's display formats, the driver's words for a string ID and the
// driver's device-ID wizard button.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/controls.h"
#include "server/model/dialogs/bitmap_tool_button.h"

class CDataExchange;
class CDevice;
class CDeviceTable;
class CDriver;
class CModelInfo;

namespace nx::ui::devices {

class CDriverPropertySheet;

// Refuses an empty name (2801), a name that begins with '_' (2822) and the name of another
// device of the table, case ignored (2802); `self` may keep its own name.
void ValidateDeviceName(CDataExchange* dx, CDeviceTable* table, const CString& name, const CDevice* self);

// The numeric edit's mode that shows an ID format (0 octal, 1 decimal, 2 hexadecimal).
int EditModeOfFormat(int format);
// Fills the format list in the order of the format values.
void FillFormatList(CWnd& page);
// The name of an ID format, as the format list and the summary show it.
CString FormatName(int format);

// A string ID of the model in the driver's words: where requests go and how to type another
// ID (for an ID the driver does not take, only how to type one); empty when the driver says
// nothing.
CString DeviceIdHint(CDriver* driver, const WCHAR* model, const WCHAR* id);
// The hint line under the page's ID field, for the ID the field shows now.
void ShowIdHint(CWnd& page, CDriver* driver, const WCHAR* model);
// A numeric ID's range and an example (the model's default ID) in the format shown; empty
// when the model has one ID only.
CString NumericIdHint(const CModelInfo& model, int format);
// That hint under the page's ID field; none without a model.
void ShowNumericIdHint(CWnd& page, const CModelInfo* model, int format);

// The button that runs the driver's device-ID wizard: bitmaps, its tooltip (its caption up
// to the first line break), hidden when the driver has none.
class CIdWizardButton {
 public:
  void Attach(CWnd& page, bool driverHasWizard);
  // Runs the driver's wizard on the ID; true when the driver gave a new one.
  static bool Run(CWnd& page, CDriverPropertySheet& sheet, CString& id);

 private:
  CBitmapToolButton m_button;
  CToolTipCtrl m_tip;
};

}  // namespace nx::ui::devices
