/*
 * Lets the user complete a module through one of three modal dialogs. Edit gives the dialog a
 * working copy, the dialog checks its fields in OnOK and writes them to that copy, and Edit hands
 * the copy back only on IDOK. Input that is refused shows a message or keeps the dialog open, and
 * nothing is stored.
 */
#include "drivers/modbus/drv_wago_tcp/pages/module_dialogs.h"

#include <array>

#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::wago::pages {
namespace {

// A module's counts are stored in one byte each.
constexpr UINT kMaxCount = 255;
// The value types a generic module's analog channels may have, in the order of the lists.
constexpr std::array<DATATYPE, 7> kAnalogTypes{DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD,
                                               DATATYPE_FLOAT, DATATYPE_BCD,  DATATYPE_LBCD};

// A type that is not in the list, such as Byte, selects Word, so the dialog opens with a usable
// choice.
int TypeIndex(std::int32_t type) {
  for (std::size_t i = 0; i < kAnalogTypes.size(); ++i) {
    if (kAnalogTypes[i] == type) return static_cast<int>(i);
  }
  return 1;  // Word
}

// Registers an analog channel of the type takes.
std::uint8_t WordsPerChannel(DATATYPE type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT ? 2 : 1;
}

// Edits counts and types of the generic module. One field stands for both the control and the
// status registers: it starts from the status count, and OnOK writes it to both.
class CGenericModuleDialog final : public CDialog {
 public:
  CGenericModuleDialog(CWnd* parent, ModuleRecord& module)
      : CDialog(kGenericDialog, parent),
        m_module(module),
        m_digitalInputs(module.counts.digitalInputs),
        m_digitalOutputs(module.counts.digitalOutputs),
        m_analogInputs(module.counts.analogInputs),
        m_analogOutputs(module.counts.analogOutputs),
        m_statusBytes(module.counts.statusRegisters),
        m_inputType(TypeIndex(module.inputType)),
        m_outputType(TypeIndex(module.outputType)),
        m_siemens(module.siemensFormat != 0) {}

  BOOL OnInitDialog() override {
    // The lists are filled before the base class loads the fields, since an entry can be selected
    // only once it exists.
    for (const UINT id : {kInputType, kOutputType}) {
      if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(id))) {
        for (const DATATYPE type : kAnalogTypes) list->AddString(DataTypeName(type));
      }
    }
    return CDialog::OnInitDialog();
  }

  // Runs in both directions: it fills the controls at the start and reads them back through
  // UpdateData in OnOK.
  void DoDataExchange(CDataExchange* dx) override {
    const std::pair<UINT, UINT*> counts[] = {{kDigitalInputs, &m_digitalInputs},
                                             {kDigitalOutputs, &m_digitalOutputs},
                                             {kAnalogInputs, &m_analogInputs},
                                             {kAnalogOutputs, &m_analogOutputs},
                                             {kControlStatusBytes, &m_statusBytes}};
    for (const auto& [id, value] : counts) {
      DDX_Text(dx, static_cast<int>(id), *value);
      // This range is what lets OnOK narrow the counts to a byte without loss.
      DDV_MinMaxUInt(dx, *value, 0, kMaxCount);
    }
    DDX_CBIndex(dx, kInputType, m_inputType);
    DDX_CBIndex(dx, kOutputType, m_outputType);
    DDX_Check(dx, kSiemensFormat, m_siemens);
  }

  void OnOK() override {
    // False means that a field did not pass, and the dialog stays open with the module untouched.
    if (!UpdateData(TRUE)) return;
    // Control and status bytes do not count as channels, so a module with nothing else is refused.
    // The sum is at most 4 * 255 and cannot overflow.
    if (m_digitalInputs + m_digitalOutputs + m_analogInputs + m_analogOutputs == 0) {
      FwMessageBox(kEnterGenericChannels);
      return;
    }
    // With no selection the index is negative and is raised to 0, the first type, Short.
    const DATATYPE input = kAnalogTypes[static_cast<std::size_t>(std::max(0, m_inputType))];
    const DATATYPE output = kAnalogTypes[static_cast<std::size_t>(std::max(0, m_outputType))];
    ModuleCounts& c = m_module.counts;
    c.digitalInputs = static_cast<std::uint8_t>(m_digitalInputs);
    c.digitalOutputs = static_cast<std::uint8_t>(m_digitalOutputs);
    c.analogInputs = static_cast<std::uint8_t>(m_analogInputs);
    c.analogOutputs = static_cast<std::uint8_t>(m_analogOutputs);
    c.controlRegisters = static_cast<std::uint8_t>(m_statusBytes);
    c.statusRegisters = static_cast<std::uint8_t>(m_statusBytes);
    // The word count is derived, not entered: 4 Float inputs take 8 words. 200 of them would take
    // 400, which does not fit a byte and is held at 255.
    c.inputWords = static_cast<std::uint8_t>(std::min<UINT>(kMaxCount, m_analogInputs * WordsPerChannel(input)));
    c.outputWords = static_cast<std::uint8_t>(std::min<UINT>(kMaxCount, m_analogOutputs * WordsPerChannel(output)));
    m_module.inputType = input;
    m_module.outputType = output;
    m_module.siemensFormat = m_siemens ? 1 : 0;
    EndDialog(IDOK);
  }

 private:
  ModuleRecord& m_module;
  UINT m_digitalInputs;
  UINT m_digitalOutputs;
  UINT m_analogInputs;
  UINT m_analogOutputs;
  UINT m_statusBytes;
  int m_inputType;
  int m_outputType;
  bool m_siemens;
};

// Edits the binary spacer, which reserves inputs or outputs but not both. The fields are read as
// text and not through data exchange, so the checks are all made in OnOK.
class CBinarySpacerDialog final : public CDialog {
 public:
  CBinarySpacerDialog(CWnd* parent, ModuleRecord& module) : CDialog(kSpacerDialog, parent), m_module(module) {
    for (const UINT id : {kSpacerInputs, kSpacerOutputs}) {
      // Each change in either field sets the state of the OK button anew.
      HandleNotification(EN_CHANGE, id, [this] { EnableOk(); });
    }
  }

  BOOL OnInitDialog() override {
    for (const UINT id : {kSpacerInputs, kSpacerOutputs}) {
      // The largest count is 8, so one character is enough.
      if (auto* edit = GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(1);
    }
    const BOOL result = CDialog::OnInitDialog();
    // No change notification need have come yet, so the button's first state is set here.
    EnableOk();
    return result;
  }

  void OnOK() override {
    // Count leaves its target alone for an empty field, so both have to start at 0.
    int inputs = 0;
    int outputs = 0;
    if (!Count(kSpacerInputs, inputs) || !Count(kSpacerOutputs, outputs)) {
      FwMessageBox(kSpacerCount);
      return;
    }
    // Reached with empty fields and with a typed 0 alike.
    if (inputs == 0 && outputs == 0) {
      FwMessageBox(kEnterChannels);
      return;
    }
    if (inputs != 0 && outputs != 0) {
      FwMessageBox(kSpacerBothWays);
      return;
    }
    // One of the two is 0 by now, and storing both clears the direction an earlier edit may have
    // used.
    m_module.counts.digitalInputs = static_cast<std::uint8_t>(inputs);
    m_module.counts.digitalOutputs = static_cast<std::uint8_t>(outputs);
    EndDialog(IDOK);
  }

 private:
  CString Text(UINT id) const {
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    return text;
  }

  // 0, 2, 4, 6 or 8; an empty field is 0.
  bool Count(UINT id, int& count) const {
    const CString text = Text(id);
    if (text.IsEmpty()) return true;
    // The x makes a longer text fail the range test below. A 6 passes, a 7 fails as odd and a 9 as
    // too large.
    const WCHAR digit = text.GetLength() == 1 ? text[0] : u'x';
    if (digit < u'0' || digit > u'8' || (digit - u'0') % 2 != 0) return false;
    count = digit - u'0';
    return true;
  }

  // One filled field is enough to enable OK; whether its value will do is left to OnOK.
  void EnableOk() {
    if (CWnd* ok = GetDlgItem(IDOK))
      ok->EnableWindow(!Text(kSpacerInputs).IsEmpty() || !Text(kSpacerOutputs).IsEmpty());
  }

  ModuleRecord& m_module;
};

// Edits only the value type of a serial module, as one check box: set for Word, clear for Byte. An
// input type other than Byte opens as Word.
class CSerialModuleDialog final : public CDialog {
 public:
  CSerialModuleDialog(CWnd* parent, ModuleRecord& module)
      : CDialog(kSerialDialog, parent), m_module(module), m_words(module.inputType != DATATYPE_BYTE) {}

  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, kWordTags, m_words); }

  void OnOK() override {
    if (!UpdateData(TRUE)) return;
    m_module.inputType = m_words ? DATATYPE_WORD : DATATYPE_BYTE;
    // Both directions share the one choice, so an output type that differed before is replaced.
    m_module.outputType = m_module.inputType;
    EndDialog(IDOK);
  }

 private:
  ModuleRecord& m_module;
  bool m_words;
};

// The one path for all three dialogs. Dialog needs a constructor that takes the parent and a
// module, and has to end with IDOK only once the module is complete.
template <class Dialog>
bool Edit(CWnd* parent, ModuleRecord& module) {
  // The dialog keeps a reference to this copy, so the copy has to be declared before the dialog
  // and outlive it.
  ModuleRecord edited = module;
  // The dialog takes its template from the driver module.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  Dialog dialog(parent, edited);
  if (dialog.DoModal() != IDOK) return false;
  module = edited;
  return true;
}

}  // namespace

bool EditGenericModule(CWnd* parent, ModuleRecord& module) { return Edit<CGenericModuleDialog>(parent, module); }
bool EditBinarySpacer(CWnd* parent, ModuleRecord& module) { return Edit<CBinarySpacerDialog>(parent, module); }
bool EditSerialModule(CWnd* parent, ModuleRecord& module) { return Edit<CSerialModuleDialog>(parent, module); }

}  // namespace nx::wago::pages
