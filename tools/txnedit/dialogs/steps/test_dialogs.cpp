#include "tools/txnedit/dialogs/steps/test_dialogs.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "tools/txnedit/dialogs/steps/action_selector.h"
#include "tools/txnedit/dialogs/steps/buffer_selector.h"
#include "tools/txnedit/dialogs/steps/checksum_selector.h"
#include "tools/txnedit/dialogs/steps/form_builder.h"
#include "tools/txnedit/dialogs/steps/format_selector.h"
#include "tools/txnedit/dialogs/steps/shared_lists.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_templates.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/editor/character_combo.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txnedit::steps {
namespace {

constexpr UINT kMaxBytes = 8192;
constexpr int kMaxTestString = 64;

const std::initializer_list<FormBuilder::BufferOption> kTestSources = {{txn::kBufferRead, u"R&ead buffer"},
                                                                       {txn::kBufferWrite, u"&Write buffer"},
                                                                       {txn::kBufferScratch, u"&Scratch buffer"},
                                                                       {txn::kBufferGlobal, u"&Global buffer"}};
const std::initializer_list<FormBuilder::BufferOption> kPlainSources = {{txn::kBufferRead, u"&Read buffer"},
                                                                        {txn::kBufferWrite, u"&Write buffer"},
                                                                        {txn::kBufferScratch, u"&Scratch buffer"},
                                                                        {txn::kBufferGlobal, u"&Global buffer"}};

BufferSelector Sources(bool second = false) {
  return BufferSelector({txn::kBufferRead, txn::kBufferWrite, txn::kBufferScratch, txn::kBufferGlobal}, second);
}

}  // namespace

void AddTestStepForms() {
  FormBuilder(ids::kTestCharacterDialog, u"Test Character command properties")
      .Combo(u"Test &value:", ids::kCharacter, CBS_DROPDOWN | CBS_AUTOHSCROLL)
      .Buffers(u"Data source", kTestSources)
      .Number(u"&Position:", ids::kPosition, ids::kPositionSpin)
      .Actions()
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kTestBitWithinByteDialog, u"Test Bit Within Byte command properties")
      .Combo(u"Test &value:", ids::kChoice, CBS_DROPDOWN)
      .Buffers(u"Data source", kTestSources)
      .Number(u"B&yte Position:", ids::kPosition, ids::kPositionSpin)
      .Number(u"B&it Position:", ids::kBitPosition, ids::kBitPositionSpin)
      .Actions()
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kTestStringDialog, u"Test String command properties")
      .Text(u"Test &value:", ids::kValue)
      .Buffers(u"Data source", kPlainSources)
      .Number(u"Start &position:", ids::kPosition, ids::kPositionSpin)
      .Check(ids::kFlag, u"Searc&h whole string")
      .Combo(u"F&ormat:", ids::kStringFormat)
      .Check(ids::kSecondFlag, u"&Case sensitive")
      .Actions(true)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kTestCheckSumDialog, u"Test Check Sum command properties")
      .Combo(u"&Type:", ids::kCheckSumType)
      .Format()
      .Number(u"&Start (bytes from frame start):", ids::kStart, ids::kStartSpin)
      .Number(u"&End (bytes from frame end):", ids::kEnd, ids::kEndSpin)
      .Number(u"Res&ult offset:", ids::kResultOffset, ids::kResultOffsetSpin)
      .Actions()
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kTestDeviceIdDialog, u"Test Device ID command properties")
      .Format()
      .Number(u"&Start byte:", ids::kStart, ids::kStartSpin)
      .Actions()
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kTestFrameLengthDialog, u"Test Frame Length command properties")
      .Number(u"&Enter Frame Length:", ids::kCount)
      .Actions()
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kCompareBufferDialog, u"Compare Buffer command parameters")
      .Buffers(u"Buffer A", kPlainSources)
      .Number(u"Start &byte:", ids::kPosition)
      .Number(u"&Number of bytes to compare:", ids::kCount)
      .Buffers(u"Buffer B", kPlainSources, true)
      .Number(u"Start &byte:", ids::kSecondPosition)
      .Actions()
      .Text(u"&Description:", ids::kDescription)
      .Finish();
}

// The part every test dialog shares: the action selector on the step's actions.
class CTxnTestStepDlg : public CTxnStepDialog {
 protected:
  CTxnTestStepDlg(UINT templateId, UINT help, unsigned kind, const StepDialogArgs& args)
      : CTxnStepDialog(templateId, help, kind, args), m_actions(StepAs<txn::CTxnConditionalCmd>()) {
    m_actions.Attach(*this);
  }

  void FillLists() override { m_actions.FillLists(*this); }
  void ApplyRules() override { m_actions.ApplyRules(*this); }
  void StoreValues() override {
    StoreFields();
    m_actions.Store(StepAs<txn::CTxnConditionalCmd>());
  }
  virtual void StoreFields() = 0;

 private:
  ActionSelector m_actions;
};

class CTxnTestCharacterDlg final : public CTxnTestStepDlg {
 public:
  explicit CTxnTestCharacterDlg(const StepDialogArgs& args)
      : CTxnTestStepDlg(ids::kTestCharacterDialog, 5208, txn::kStepTestCharacter, args) {
    m_source.Attach(*this);
    AddNumber(ids::kPosition, ids::kPositionSpin, 1, kMaxBytes);
  }

 private:
  void FillLists() override {
    CTxnTestStepDlg::FillLists();
    m_picker.Attach(*this, ids::kCharacter);
  }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnTestCharacterCmd>();
    m_picker.SetValue(step.testValue);
    m_source.Load(step.buffer);
    m_position = step.position + 1;
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_source.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kPosition, m_position);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    CTxnTestStepDlg::ApplyRules();
    m_source.ApplyRules(*this);
  }
  void StoreFields() override {
    auto& step = StepAs<txn::CTxnTestCharacterCmd>();
    step.testValue = static_cast<BYTE>(m_picker.GetValue());
    m_source.Store(step.buffer);
    step.position = m_position - 1;
  }

  CTxnCharacterCombo m_picker;
  BufferSelector m_source = Sources();
  UINT m_position = 1;
};

class CTxnTestBitWithinByteDlg final : public CTxnTestStepDlg {
 public:
  explicit CTxnTestBitWithinByteDlg(const StepDialogArgs& args)
      : CTxnTestStepDlg(ids::kTestBitWithinByteDialog, 5321, txn::kStepTestBitWithinByte, args) {
    m_source.Attach(*this);
    AddNumber(ids::kPosition, ids::kPositionSpin, 1, kMaxBytes);
    AddNumber(ids::kBitPosition, ids::kBitPositionSpin, 0, 7);
  }

 private:
  CComboBox& Combo() const { return *GetDlgItemAs<CComboBox>(static_cast<int>(ids::kChoice)); }

  void FillLists() override {
    CTxnTestStepDlg::FillLists();
    Combo().AddString(u"0");
    Combo().AddString(u"1");
  }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnTestBitWithinByteCmd>();
    m_value = step.testValue != 0 ? 1 : 0;
    m_source.Load(step.buffer);
    m_bytePosition = step.bytePosition + 1;
    m_bitPosition = step.bitPosition;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_CBIndex(dx, static_cast<int>(ids::kChoice), m_value);
    if (dx->m_bSaveAndValidate) {
      // The value is the entry the box's text names; other typed text names none.
      CString text;
      GetDlgItemText(static_cast<int>(ids::kChoice), text);
      m_value = Combo().FindStringExact(-1, text);
    }
    DDV_MinMaxInt(dx, m_value, 0, 1);
    m_source.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kPosition, m_bytePosition);
    ExchangeNumber(dx, ids::kBitPosition, m_bitPosition);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    CTxnTestStepDlg::ApplyRules();
    m_source.ApplyRules(*this);
  }
  void StoreFields() override {
    auto& step = StepAs<txn::CTxnTestBitWithinByteCmd>();
    step.testValue = static_cast<BYTE>(m_value);
    m_source.Store(step.buffer);
    step.bytePosition = m_bytePosition - 1;
    step.bitPosition = static_cast<BYTE>(m_bitPosition);
  }

  int m_value = 0;
  BufferSelector m_source = Sources();
  UINT m_bytePosition = 1;
  UINT m_bitPosition = 0;
};

class CTxnTestStringDlg final : public CTxnTestStepDlg {
 public:
  explicit CTxnTestStringDlg(const StepDialogArgs& args)
      : CTxnTestStepDlg(ids::kTestStringDialog, 5319, txn::kStepTestString, args) {
    m_source.Attach(*this);
    AddNumber(ids::kPosition, ids::kPositionSpin, 1, kMaxBytes);
    RulesFollow(ids::kFlag);
  }

 private:
  void FillLists() override {
    CTxnTestStepDlg::FillLists();
    GetDlgItemAs<CEdit>(static_cast<int>(ids::kValue))->SetLimitText(kMaxTestString);
    FillStringFormats(*GetDlgItemAs<CComboBox>(static_cast<int>(ids::kStringFormat)));
  }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnTestStringCmd>();
    m_value = step.testValue;
    m_source.Load(step.buffer);
    m_start = step.startPosition + 1;
    m_wholeString = step.searchWholeString;
    m_format = StringFormatOf(step.coding);
    m_caseSensitive = step.caseSensitive;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(ids::kValue), m_value);
    DDV_MaxChars(dx, m_value, kMaxTestString);
    m_source.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kPosition, m_start);
    DDX_CheckFlag(dx, static_cast<int>(ids::kFlag), m_wholeString);
    DDX_CBIndex(dx, static_cast<int>(ids::kStringFormat), m_format);
    DDX_CheckFlag(dx, static_cast<int>(ids::kSecondFlag), m_caseSensitive);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    CTxnTestStepDlg::ApplyRules();
    m_source.ApplyRules(*this);
    Enable(ids::kPosition, !Checked(ids::kFlag));
  }
  void StoreFields() override {
    auto& step = StepAs<txn::CTxnTestStringCmd>();
    step.testValue = m_value;
    m_source.Store(step.buffer);
    step.startPosition = m_start - 1;
    step.searchWholeString = m_wholeString;
    step.coding = CodingOf(m_format);
    step.caseSensitive = m_caseSensitive;
  }

  CString m_value;
  BufferSelector m_source = Sources();
  UINT m_start = 1;
  DWORD m_wholeString = 0;
  int m_format = kPlainString;
  DWORD m_caseSensitive = 1;
};

class CTxnTestCheckSumDlg final : public CTxnTestStepDlg {
 public:
  explicit CTxnTestCheckSumDlg(const StepDialogArgs& args)
      : CTxnTestStepDlg(ids::kTestCheckSumDialog, 5209, txn::kStepTestCheckSum, args),
        m_checkSum(StepAs<txn::CTxnTestCheckSumCmd>().format) {
    m_checkSum.Attach(*this);
    AddNumber(ids::kStart, ids::kStartSpin, 0, kMaxBytes);
    AddNumber(ids::kEnd, ids::kEndSpin, 0, kMaxBytes);
    AddNumber(ids::kResultOffset, ids::kResultOffsetSpin, 0, kMaxBytes);
  }

 private:
  void FillLists() override {
    CTxnTestStepDlg::FillLists();
    m_checkSum.Fill(*this, StepAs<txn::CTxnTestCheckSumCmd>().checksumKind);
  }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnTestCheckSumCmd>();
    m_start = step.start;
    m_end = step.end;
    m_resultOffset = step.resultOffset;
  }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeNumber(dx, ids::kStart, m_start);
    ExchangeNumber(dx, ids::kEnd, m_end);
    ExchangeNumber(dx, ids::kResultOffset, m_resultOffset);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    CTxnTestStepDlg::ApplyRules();
    m_checkSum.ApplyRules(*this);
  }
  void StoreFields() override {
    auto& step = StepAs<txn::CTxnTestCheckSumCmd>();
    step.checksumKind = m_checkSum.SelectedKind(*this);
    step.start = m_start;
    step.end = m_end;
    step.resultOffset = m_resultOffset;
    m_checkSum.StoreFormat(step.format);
  }

  CheckSumSelector m_checkSum;
  UINT m_start = 0;
  UINT m_end = 0;
  UINT m_resultOffset = 0;
};

class CTxnTestDeviceIdDlg final : public CTxnTestStepDlg {
 public:
  explicit CTxnTestDeviceIdDlg(const StepDialogArgs& args)
      : CTxnTestStepDlg(ids::kTestDeviceIdDialog, 5207, txn::kStepTestDeviceId, args),
        m_format(StepAs<txn::CTxnTestDeviceIdCmd>().format) {
    m_format.Attach(*this);
    AddNumber(ids::kStart, ids::kStartSpin, 1, kMaxBytes);
  }

 private:
  void FillLists() override {
    CTxnTestStepDlg::FillLists();
    m_format.Fill(*this, format_lists::kDeviceId);
  }
  void LoadValues() override { m_start = StepAs<txn::CTxnTestDeviceIdCmd>().startByte + 1; }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeNumber(dx, ids::kStart, m_start);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    CTxnTestStepDlg::ApplyRules();
    m_format.ApplyRules(*this);
  }
  void StoreFields() override {
    auto& step = StepAs<txn::CTxnTestDeviceIdCmd>();
    step.startByte = m_start - 1;
    m_format.Store(step.format);
  }

  FormatSelector m_format;
  UINT m_start = 1;
};

class CTxnTestFrameLengthDlg final : public CTxnTestStepDlg {
 public:
  explicit CTxnTestFrameLengthDlg(const StepDialogArgs& args)
      : CTxnTestStepDlg(ids::kTestFrameLengthDialog, 5327, txn::kStepTestFrameLength, args) {
    AddNumber(ids::kCount, 0, 1, kMaxBytes);
  }

 private:
  void LoadValues() override { m_length = StepAs<txn::CTxnTestFrameLengthCmd>().expectedLength; }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeNumber(dx, ids::kCount, m_length);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void StoreFields() override { StepAs<txn::CTxnTestFrameLengthCmd>().expectedLength = m_length; }

  UINT m_length = 1;
};

class CTxnCompareBufferDlg final : public CTxnTestStepDlg {
 public:
  explicit CTxnCompareBufferDlg(const StepDialogArgs& args)
      : CTxnTestStepDlg(ids::kCompareBufferDialog, 5328, txn::kStepCompareBuffer, args) {
    m_a.Attach(*this);
    m_b.Attach(*this);
    AddNumber(ids::kPosition, 0, 1, kMaxBytes);
    AddNumber(ids::kCount, 0, 1, kMaxBytes);
    AddNumber(ids::kSecondPosition, 0, 1, kMaxBytes);
  }

 private:
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnCompareBufferCmd>();
    m_a.Load(step.a);
    m_b.Load(step.b);
    m_aStart = step.aStartByte + 1;
    m_bStart = step.bStartByte + 1;
    m_count = step.byteCount;
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_a.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kPosition, m_aStart);
    ExchangeNumber(dx, ids::kCount, m_count);
    m_b.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kSecondPosition, m_bStart);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    CTxnTestStepDlg::ApplyRules();
    m_a.ApplyRules(*this);
    m_b.ApplyRules(*this);
  }
  bool CheckValues() override {
    return !m_a.SameBuffer(m_b) ||
           Refuse(texts::kSameCompareBuffers, m_b.OptionId(static_cast<DWORD>(m_b.SelectedKind())));
  }
  void StoreFields() override {
    auto& step = StepAs<txn::CTxnCompareBufferCmd>();
    m_a.Store(step.a);
    step.aStartByte = m_aStart - 1;
    step.byteCount = m_count;
    m_b.Store(step.b);
    step.bStartByte = m_bStart - 1;
  }

  BufferSelector m_a = Sources();
  BufferSelector m_b = Sources(true);
  UINT m_aStart = 1;
  UINT m_bStart = 1;
  UINT m_count = 1;
};

StepDialogPtr MakeTestStepDialog(unsigned kind, const StepDialogArgs& args) {
  switch (kind) {
    case txn::kStepTestCharacter:
      return std::make_unique<CTxnTestCharacterDlg>(args);
    case txn::kStepTestBitWithinByte:
      return std::make_unique<CTxnTestBitWithinByteDlg>(args);
    case txn::kStepTestString:
      return std::make_unique<CTxnTestStringDlg>(args);
    case txn::kStepTestCheckSum:
      return std::make_unique<CTxnTestCheckSumDlg>(args);
    case txn::kStepTestDeviceId:
      return std::make_unique<CTxnTestDeviceIdDlg>(args);
    case txn::kStepTestFrameLength:
      return std::make_unique<CTxnTestFrameLengthDlg>(args);
    case txn::kStepCompareBuffer:
      return std::make_unique<CTxnCompareBufferDlg>(args);
    default:
      return nullptr;
  }
}

}  // namespace nx::txnedit::steps
