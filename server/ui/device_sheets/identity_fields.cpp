/*
 * Turns device names and IDs into checks and display texts for both the property sheet and the
 * new-device wizard. A numeric ID's format value picks its edit mode, its name in the list and its
 * printf pattern, so these have to agree on what a format value means. The hint functions come in
 * pairs: one builds the text, the other puts it under the page's ID field. A string ID's hint
 * comes from the driver, a numeric ID's from the model's range.
 */
#include "server/ui/device_sheets/identity_fields.h"

#include <iterator>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/numeric_edit.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/driver_property_sheet.h"

namespace nx::ui::devices {
namespace {

// Indexed by the ID format value, and the format list is filled in this order too. Reordering the
// entries would make a list index name the wrong format.
constexpr UINT kFormatNames[] = {kTextFormatOctal, kTextFormatDecimal, kTextFormatHex};

}  // namespace

// Each refusal shows its message and then calls Fail, which leaves the function by an exception.
// The later checks therefore run on a name that passed the earlier ones, and name[0] is not read
// for an empty name.
void ValidateDeviceName(CDataExchange* dx, CDeviceTable* table, const CString& name, const CDevice* self) {
  if (name.IsEmpty()) {
    MessageBoxById(kMsgNameEmpty);
    dx->Fail();
  }
  if (name[0] == u'_') {
    MessageBoxById(kMsgNameLeadingUnderscore);
    dx->Fail();
  }
  // Without a table the check for a taken name is skipped. The comparison is by pointer, so a
  // device that keeps its own name finds itself and passes.
  const CTableObj* other = table != nullptr ? table->Find(name) : nullptr;
  if (other != nullptr && other != self) {
    MessageBoxById(kMsgNameTaken, static_cast<const WCHAR*>(name));
    dx->Fail();
  }
}

int EditModeOfFormat(int format) {
  switch (format) {
    case CModelInfo::IDFORMAT_OCTAL:
      return CNumericEdit::kOctal;
    case CModelInfo::IDFORMAT_HEX:
      return CNumericEdit::kHexadecimal;
    default:
      return CNumericEdit::kUnsigned;
  }
}

CString FormatName(int format) {
  // The sign is tested before the cast, since a negative format would become a huge index. A value
  // outside 0 to 2 reads as decimal, which matches the default mode of EditModeOfFormat.
  const bool listed = format >= 0 && static_cast<std::size_t>(format) < std::size(kFormatNames);
  return channels::LoadText(listed ? kFormatNames[format] : kTextFormatDecimal);
}

void FillFormatList(CWnd& page) {
  if (auto* list = page.GetDlgItemAs<CComboBox>(kIdFormat)) {
    for (UINT name : kFormatNames) list->AddString(channels::LoadText(name));
  }
}

CString DeviceIdHint(CDriver* driver, const WCHAR* model, const WCHAR* id) {
  CString target;
  CString howToType;
  if (driver == nullptr || !driver->DescribeDeviceId(model, id, target, howToType)) return CString();
  // With a target the text names where requests go and then how to type another ID; an empty
  // target leaves the typing instruction alone.
  return target.IsEmpty() ? howToType
                          : channels::FormatText(kTextIdTarget, static_cast<const WCHAR*>(target),
                                                 static_cast<const WCHAR*>(howToType));
}

void ShowIdHint(CWnd& page, CDriver* driver, const WCHAR* model) {
  CString id;
  page.GetDlgItemText(kIdEdit, id);
  page.SetDlgItemText(kIdHint, DeviceIdHint(driver, model, id));
}

CString NumericIdHint(const CModelInfo& model, int format) {
  if (model.GetMinID() >= model.GetMaxID()) return CString();
  const WCHAR* pattern = format == CModelInfo::IDFORMAT_OCTAL ? u"%o"
                         : format == CModelInfo::IDFORMAT_HEX ? u"%X"
                                                              : u"%d";
  const auto shown = [pattern](int value) {
    CString text;
    text.Format(pattern, value);
    return text;
  };
  // The default serves as the example only when it lies in the range. With a range of 1 to 999 and
  // a default of 0, the example is 1.
  const int example = model.GetDefID() >= model.GetMinID() && model.GetDefID() <= model.GetMaxID() ? model.GetDefID()
                                                                                                   : model.GetMinID();
  // The temporary strings live until the end of this full expression, so the pointers passed here
  // stay valid during the call.
  return channels::FormatText(kTextIdRange, static_cast<const WCHAR*>(shown(model.GetMinID())),
                              static_cast<const WCHAR*>(shown(model.GetMaxID())),
                              static_cast<const WCHAR*>(FormatName(format)), static_cast<const WCHAR*>(shown(example)));
}

void ShowNumericIdHint(CWnd& page, const CModelInfo* model, int format) {
  page.SetDlgItemText(kIdHint, model != nullptr ? NumericIdHint(*model, format) : CString());
}

void CIdWizardButton::Attach(CWnd& page, bool driverHasWizard) {
  CWnd* button = page.GetDlgItem(kIdWizardButton);
  if (button == nullptr) return;
  // The button is hidden and left unsubclassed, with no bitmaps or tooltip set up.
  if (!driverHasWizard) {
    button->ShowWindow(SW_HIDE);
    return;
  }
  CString caption;
  button->GetWindowText(caption);
  // Text after the first line break is dropped, so "Wizard\r\nmore" gives the tooltip "Wizard". A
  // caption without a break is used whole.
  const int lineBreak = caption.FindOneOf(u"\r\n");
  if (lineBreak >= 0) caption = caption.Left(lineBreak);
  m_button.LoadBitmaps(kIdWizardBitmap, kIdWizardDisabledBitmap);
  m_button.SubclassDlgItem(kIdWizardButton, &page);
  m_tip.Create(&page);
  m_tip.AddTool(&m_button, caption);
}

bool CIdWizardButton::Run(CWnd& page, CDriverPropertySheet& sheet, CString& id) {
  CDriver* driver = sheet.GetDriver();
  return driver != nullptr && driver->OnDeviceIDWizard(&page, sheet.GetChannel(), sheet.GetDevice(), id) != 0;
}

}  // namespace nx::ui::devices
