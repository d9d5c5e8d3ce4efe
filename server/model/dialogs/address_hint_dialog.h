// The address hint dialog: the forms of address a device's model takes, grouped from the
// model's hints (address_forms.h), one row each with the data types it takes, whether it reads
// arrays, and an example address the device's driver takes. A list of data types above narrows
// the rows to the forms of one type (at first the tag's). OK, enabled while a row is chosen,
// gives its example (its lowest address when it has none); Help opens the driver's help on the
// model, and is grey with a line that says so when the driver has no help file.
#pragma once

#include <vector>

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "server/model/dialogs/address_forms.h"

class CDevice;

class CAddressHintDialog : public CDialog {
 public:
  // `type`: the tag's data type, the forms first shown; Default shows every form.
  explicit CAddressHintDialog(CDevice* device, CWnd* parent = nullptr, DATATYPE type = DATATYPE_DEFAULT);

  // The address of the row chosen with OK.
  const CString& GetHint() const { return m_hint; }

  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;

 private:
  void ReadForms();
  void FillTypes();
  void ShowForms();
  DATATYPE ChosenType() const;
  int ChosenForm() const;
  void EnableOk();
  void ShowModelHelp();

  CDevice* m_device;
  DATATYPE m_type;
  std::vector<nx::model::AddressForm> m_forms;
  std::vector<DATATYPE> m_types;  // the filter's choices after "all"
  CString m_hint;
};
