#include "tools/txnedit/dialogs/steps/write_dialogs.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "tools/txnedit/dialogs/steps/buffer_selector.h"
#include "tools/txnedit/dialogs/steps/checksum_selector.h"
#include "tools/txnedit/dialogs/steps/form_builder.h"
#include "tools/txnedit/dialogs/steps/format_selector.h"
#include "tools/txnedit/dialogs/steps/shared_lists.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_owners.h"
#include "tools/txnedit/dialogs/steps/step_templates.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/editor/character_combo.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txnedit::steps {
namespace {

constexpr UINT kMaxOffset = 8192;
constexpr UINT kMaxCounter = 65535;
constexpr int kCounterChars = 5;

const std::initializer_list<FormBuilder::BufferOption> kDestinations = {{txn::kBufferRead, u"&Read buffer"},
                                                                        {txn::kBufferWrite, u"&Write buffer"},
                                                                        {txn::kBufferScratch, u"&Scratch buffer"},
                                                                        {txn::kBufferGlobal, u"&Global buffer"}};

BufferSelector Destinations() {
  return BufferSelector{txn::kBufferRead, txn::kBufferWrite, txn::kBufferScratch, txn::kBufferGlobal};
}

bool IsHexDigit(WCHAR c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
// The characters the packed 6-bit coding holds (lower-case letters are folded).
bool IsPacked6Bit(WCHAR c) { return (c >= 32 && c <= 95) || (c >= 97 && c <= 122); }

bool AllOf(const CString& text, bool (*test)(WCHAR)) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (!test(text[i])) return false;
  return true;
}

// The block box is for transactions that lie inside a tag block.
bool InTagBlock(const txn::CTxnCommandTable* table) { return FindHolder(table, {txn::kTypeTagBlock}) != nullptr; }

}  // namespace

void AddWriteStepForms() {
  FormBuilder(ids::kWriteCharacterDialog, u"Write Character command properties")
      .Combo(u"&Value:", ids::kCharacter, CBS_DROPDOWN | CBS_AUTOHSCROLL)
      .Buffers(u"Data destination", kDestinations)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kWriteStringDialog, u" Write String command properties")
      .Text(u"&Value:", ids::kValue)
      .Buffers(u"Data destination", kDestinations)
      .Combo(u"&Format:", ids::kStringFormat)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kWriteDataDialog, u"Write Data command parameters")
      .Check(ids::kWriteBuffer, u"&Write buffer")
      .CheckNumber(ids::kScratchBuffer, u"S&cratch buffer", ids::kScratchNumber, ids::kScratchSpin)
      .CheckNumber(ids::kGlobalBuffer, u"&Global buffer", ids::kGlobalNumber, ids::kGlobalSpin)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kWriteCheckSumDialog, u"Write Check Sum  command properties")
      .Combo(u"&Type:", ids::kCheckSumType)
      .Format()
      .Number(u"&Start (bytes from frame start):", ids::kStart, ids::kStartSpin)
      .Number(u"&End (bytes from current frame end):", ids::kEnd, ids::kEndSpin)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kWriteDeviceIdDialog, u"Write Device ID command properties")
      .Format()
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kWriteEventCounterDialog, u"Write Event Counter command properties")
      .Format()
      .Check(ids::kBlockCounter, u"Write &block event counter")
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kSetEventCounterDialog, u"Set Event Counter command properties")
      .Number(u"&Set event counter to:", ids::kCount)
      .Check(ids::kBlockCounter, u"Set &block event counter")
      .Text(u"&Description:", ids::kDescription)
      .Finish();
}

class CTxnWriteCharacterDlg final : public CTxnStepDialog {
 public:
  explicit CTxnWriteCharacterDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kWriteCharacterDialog, 5202, txn::kStepWriteCharacter, args) {
    m_destination.Attach(*this);
  }

 private:
  void FillLists() override { m_picker.Attach(*this, ids::kCharacter); }
  void LoadValues() override {
    auto& step = StepAs<txn::CTxnWriteCharacterCmd>();
    m_picker.SetValue(step.character);
    m_destination.Load(step.destination);
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_destination.Exchange(dx, *this);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override { m_destination.ApplyRules(*this); }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnWriteCharacterCmd>();
    step.character = static_cast<BYTE>(m_picker.GetValue());
    m_destination.Store(step.destination);
  }

  CTxnCharacterCombo m_picker;
  BufferSelector m_destination = Destinations();
};

class CTxnWriteStringDlg final : public CTxnStepDialog {
 public:
  explicit CTxnWriteStringDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kWriteStringDialog, 5203, txn::kStepWriteString, args) {
    m_destination.Attach(*this);
  }

 private:
  void FillLists() override { FillStringFormats(*GetDlgItemAs<CComboBox>(static_cast<int>(ids::kStringFormat))); }
  void LoadValues() override {
    auto& step = StepAs<txn::CTxnWriteStringCmd>();
    m_value = step.GetString();
    m_format = StringFormatOf(step.coding);
    m_destination.Load(step.destination);
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(ids::kValue), m_value);
    m_destination.Exchange(dx, *this);
    DDX_CBIndex(dx, static_cast<int>(ids::kStringFormat), m_format);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override { m_destination.ApplyRules(*this); }
  bool CheckValues() override {
    if (m_value.IsEmpty()) return Refuse(texts::kEnterString, ids::kValue);
    if (m_format == kHexString) {
      if (!AllOf(m_value, IsHexDigit)) return Refuse(texts::kOnlyHexCharacters, ids::kValue);
      if (m_value.GetLength() % 2 != 0) return Refuse(texts::kEvenCharacters, ids::kValue);
    }
    if (m_format == kPacked6BitString) {
      if (!AllOf(m_value, IsPacked6Bit)) return Refuse(texts::kPacked6BitCharacters, ids::kValue);
      if (m_value.GetLength() % 4 != 0) return Refuse(texts::kMultipleOfFour, ids::kValue);
    }
    return true;
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnWriteStringCmd>();
    step.SetString(m_value, CodingOf(m_format));
    m_destination.Store(step.destination);
  }

  CString m_value;
  int m_format = kPlainString;
  BufferSelector m_destination = Destinations();
};

class CTxnWriteDataDlg final : public CTxnStepDialog {
 public:
  explicit CTxnWriteDataDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kWriteDataDialog, 5216, txn::kStepWriteData, args) {
    AddNumber(ids::kScratchNumber, ids::kScratchSpin, 1, 256);
    AddNumber(ids::kGlobalNumber, ids::kGlobalSpin, 1, 256);
  }

 private:
  void LoadValues() override {
    auto& step = StepAs<txn::CTxnWriteDataCmd>();
    m_write = step.toWriteBuffer;
    m_scratch = step.toScratchBuffer;
    m_global = step.toGlobalBuffer;
    m_scratchNumber = step.scratchIndex + 1u;
    m_globalNumber = step.globalIndex + 1u;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_CheckFlag(dx, static_cast<int>(ids::kWriteBuffer), m_write);
    DDX_CheckFlag(dx, static_cast<int>(ids::kScratchBuffer), m_scratch);
    ExchangeNumber(dx, ids::kScratchNumber, m_scratchNumber);
    DDX_CheckFlag(dx, static_cast<int>(ids::kGlobalBuffer), m_global);
    ExchangeNumber(dx, ids::kGlobalNumber, m_globalNumber);
    CTxnStepDialog::DoDataExchange(dx);
  }
  bool CheckValues() override {
    return m_write != 0 || m_scratch != 0 || m_global != 0 || Refuse(texts::kSelectDestination, ids::kWriteBuffer);
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnWriteDataCmd>();
    step.toWriteBuffer = m_write;
    step.toScratchBuffer = m_scratch;
    step.scratchIndex = static_cast<WORD>(m_scratchNumber - 1);
    step.toGlobalBuffer = m_global;
    step.globalIndex = static_cast<WORD>(m_globalNumber - 1);
  }

  DWORD m_write = 0;
  DWORD m_scratch = 0;
  DWORD m_global = 0;
  UINT m_scratchNumber = 1;
  UINT m_globalNumber = 1;
};

class CTxnWriteCheckSumDlg final : public CTxnStepDialog {
 public:
  explicit CTxnWriteCheckSumDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kWriteCheckSumDialog, 5204, txn::kStepWriteCheckSum, args),
        m_checkSum(StepAs<txn::CTxnWriteCheckSumCmd>().format) {
    AddNumber(ids::kStart, ids::kStartSpin, 0, kMaxOffset);
    AddNumber(ids::kEnd, ids::kEndSpin, 0, kMaxOffset);
    m_checkSum.Attach(*this);
  }

 private:
  void FillLists() override { m_checkSum.Fill(*this, StepAs<txn::CTxnWriteCheckSumCmd>().checksumKind); }
  void LoadValues() override {
    auto& step = StepAs<txn::CTxnWriteCheckSumCmd>();
    m_start = step.start;
    m_end = step.end;
  }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeNumber(dx, ids::kStart, m_start);
    ExchangeNumber(dx, ids::kEnd, m_end);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override { m_checkSum.ApplyRules(*this); }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnWriteCheckSumCmd>();
    step.checksumKind = m_checkSum.SelectedKind(*this);
    step.start = m_start;
    step.end = m_end;
    m_checkSum.StoreFormat(step.format);
  }

  CheckSumSelector m_checkSum;
  UINT m_start = 0;
  UINT m_end = 0;
};

// Write Device ID and Write Event Counter: a data format of their list, and for the event
// counter the block box.
class CTxnWriteDeviceIdDlg : public CTxnStepDialog {
 public:
  explicit CTxnWriteDeviceIdDlg(const StepDialogArgs& args)
      : CTxnWriteDeviceIdDlg(ids::kWriteDeviceIdDialog, 5201, txn::kStepWriteDeviceId, args) {}

 protected:
  CTxnWriteDeviceIdDlg(UINT templateId, UINT help, unsigned kind, const StepDialogArgs& args)
      : CTxnStepDialog(templateId, help, kind, args), m_format(FormatOf(*GetStep())) {
    m_format.Attach(*this);
  }

  static txn::CTxnDataFormat& FormatOf(txn::CTxnCommand& step) {
    return step.GetKind() == txn::kStepWriteDeviceId ? static_cast<txn::CTxnWriteDeviceIdCmd&>(step).format
                                                     : static_cast<txn::CTxnWriteEventCounterCmd&>(step).format;
  }
  virtual std::span<const DWORD> Formats() const { return format_lists::kDeviceId; }

  void FillLists() override { m_format.Fill(*this, Formats()); }
  void LoadValues() override {}
  void ApplyRules() override { m_format.ApplyRules(*this); }
  void StoreValues() override { m_format.Store(FormatOf(*GetStep())); }

  FormatSelector m_format;
};

class CTxnWriteEventCounterDlg final : public CTxnWriteDeviceIdDlg {
 public:
  explicit CTxnWriteEventCounterDlg(const StepDialogArgs& args)
      : CTxnWriteDeviceIdDlg(ids::kWriteEventCounterDialog, 5323, txn::kStepWriteEventCounter, args) {}

 private:
  std::span<const DWORD> Formats() const override { return format_lists::kEventCounter; }
  void LoadValues() override { m_block = StepAs<txn::CTxnWriteEventCounterCmd>().blockCounter; }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_CheckFlag(dx, static_cast<int>(ids::kBlockCounter), m_block);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    CTxnWriteDeviceIdDlg::ApplyRules();
    Enable(ids::kBlockCounter, InTagBlock(GetTable()));
  }
  void StoreValues() override {
    StepAs<txn::CTxnWriteEventCounterCmd>().blockCounter = m_block;
    CTxnWriteDeviceIdDlg::StoreValues();
  }

  DWORD m_block = 0;
};

class CTxnSetEventCounterDlg final : public CTxnStepDialog {
 public:
  explicit CTxnSetEventCounterDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kSetEventCounterDialog, 5322, txn::kStepSetEventCounter, args) {
    AddNumber(ids::kCount, 0, 0, kMaxCounter, kCounterChars);
  }

 private:
  void LoadValues() override {
    auto& step = StepAs<txn::CTxnSetEventCounterCmd>();
    m_value = step.value;
    m_block = step.blockCounter;
  }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeNumber(dx, ids::kCount, m_value);
    DDX_CheckFlag(dx, static_cast<int>(ids::kBlockCounter), m_block);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override { Enable(ids::kBlockCounter, InTagBlock(GetTable())); }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnSetEventCounterCmd>();
    step.value = static_cast<WORD>(m_value);
    step.blockCounter = m_block;
  }

  UINT m_value = 0;
  DWORD m_block = 0;
};

StepDialogPtr MakeWriteStepDialog(unsigned kind, const StepDialogArgs& args) {
  switch (kind) {
    case txn::kStepWriteCharacter:
      return std::make_unique<CTxnWriteCharacterDlg>(args);
    case txn::kStepWriteString:
      return std::make_unique<CTxnWriteStringDlg>(args);
    case txn::kStepWriteData:
      return std::make_unique<CTxnWriteDataDlg>(args);
    case txn::kStepWriteCheckSum:
      return std::make_unique<CTxnWriteCheckSumDlg>(args);
    case txn::kStepWriteDeviceId:
      return std::make_unique<CTxnWriteDeviceIdDlg>(args);
    case txn::kStepWriteEventCounter:
      return std::make_unique<CTxnWriteEventCounterDlg>(args);
    case txn::kStepSetEventCounter:
      return std::make_unique<CTxnSetEventCounterDlg>(args);
    default:
      return nullptr;
  }
}

}  // namespace nx::txnedit::steps
