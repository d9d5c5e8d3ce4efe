#include "tools/txnedit/dialogs/steps/buffer_dialogs.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "tools/txnedit/dialogs/steps/buffer_selector.h"
#include "tools/txnedit/dialogs/steps/character_lists.h"
#include "tools/txnedit/dialogs/steps/form_builder.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_templates.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/editor/character_combo.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txnedit::steps {
namespace {

constexpr UINT kMaxBytes = 8192;
constexpr std::size_t kMaxEscapes = 5;
constexpr int kEscapeNumberChars = 3;

const std::initializer_list<FormBuilder::BufferOption> kFourBuffers = {{txn::kBufferRead, u"&Read buffer"},
                                                                       {txn::kBufferWrite, u"&Write buffer"},
                                                                       {txn::kBufferScratch, u"&Scratch buffer"},
                                                                       {txn::kBufferGlobal, u"&Global buffer"}};
const std::initializer_list<FormBuilder::BufferOption> kCopyBuffers = {{txn::kBufferRead, u"&Read buffer"},
                                                                       {txn::kBufferWrite, u"&Write buffer"},
                                                                       {txn::kBufferScratch, u"&Scratch buffer"},
                                                                       {txn::kBufferGlobal, u"&Global buffer"},
                                                                       {txn::kBufferRolling, u"R&olling buffer"}};

BufferSelector FourBuffers() {
  return BufferSelector{txn::kBufferRead, txn::kBufferWrite, txn::kBufferScratch, txn::kBufferGlobal};
}
BufferSelector CopyBuffers(bool second) {
  return BufferSelector(
      {txn::kBufferRead, txn::kBufferWrite, txn::kBufferScratch, txn::kBufferGlobal, txn::kBufferRolling}, second);
}

}  // namespace

void AddBufferStepForms() {
  FormBuilder(ids::kCopyBufferDialog, u"Copy Buffer command parameters")
      .Buffers(u"Data source", kCopyBuffers)
      .Number(u"Start &byte:", ids::kPosition)
      .Check(ids::kFlag, u"Copy to &end")
      .Number(u"&Number of bytes to copy:", ids::kCount)
      .Buffers(u"Data destination", kCopyBuffers, true)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kModifyByteDialog, u"Modify Byte command parameters")
      .Buffers(u"Data source", kFourBuffers)
      .Number(u"Byte &position:", ids::kPosition, ids::kPositionSpin)
      .Number(u"&Start bit:", ids::kBitPosition, ids::kBitPositionSpin)
      .Number(u"&Number of bits:", ids::kCount, ids::kCountSpin)
      .Heading(u"Format")
      .Option(ids::kOptionA, u"&Binary (1 binary byte)", true)
      .Option(ids::kOptionB, u"&ASCII Hex (2 characters)", false)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kMoveBufferPointerDialog, u"Move Buffer Pointer command properties")
      .Buffers(u"Data source", kFourBuffers)
      .Heading(u"Move type")
      .Option(ids::kOptionA, u"Re&lative", true)
      .Option(ids::kOptionB, u"&Absolute", false)
      .Number(u"&Number of bytes:", ids::kCount)
      .Check(ids::kFlag, u"&Backward")
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kSeekCharacterDialog, u"Seek Character command properties")
      .Buffers(u"Data source", {{txn::kBufferRead, u"&Read buffer"},
                                {txn::kBufferWrite, u"&Write buffer"},
                                {txn::kBufferScratch, u"&Scratch buffer"},
                                {txn::kBufferGlobal, u"G&lobal buffer"}})
      .Combo(u"&Character:", ids::kCharacter)
      .Check(ids::kFlag, u"Search for character in ASCII &Hex format")
      .Text(u"&Goto on failure:", ids::kValue)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kHandleEscapeCharactersDialog, u"Handle Escape Characters")
      .Heading(u"Add/Remove escape characters")
      .Option(ids::kOptionA, u"A&dd escape characters", true)
      .Option(ids::kOptionB, u"Re&move escape characters", false)
      .Buffers(u"Data &buffer", kFourBuffers)
      .CharacterLists(u"A&SCII characters:", u"&Escape characters:", u"&Add  >>", u"<<  &Remove")
      .Number(u"S&tart (bytes from frame start):", ids::kStart, ids::kStartSpin)
      .Number(u"E&nd (bytes from current frame end):", ids::kEnd, ids::kEndSpin)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
  FormBuilder(ids::kControlSerialLineDialog, u"Control Serial Line command properties")
      .Heading(u"Line")
      .Option(ids::kOptionA, u"&RTS (Request To Send)", true)
      .Option(ids::kOptionB, u"&DTR (Data Terminal Ready)", false)
      .Check(ids::kFlag, u"Check to &Assert and uncheck to De-Assert")
      .Text(u"D&escription:", ids::kDescription)
      .Finish();
}

class CTxnCopyBufferDlg final : public CTxnStepDialog {
 public:
  explicit CTxnCopyBufferDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kCopyBufferDialog, 5214, txn::kStepCopyBuffer, args) {
    m_source.Attach(*this);
    m_destination.Attach(*this);
    AddNumber(ids::kPosition, 0, 1, kMaxBytes);
    AddNumber(ids::kCount, 0, 1, kMaxBytes);
    RulesFollow(ids::kFlag);
  }

 private:
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnCopyBufferCmd>();
    m_source.Load(step.source);
    m_destination.Load(step.destination);
    m_start = step.startByte + 1;
    m_toEnd = step.copyToEnd;
    m_count = step.byteCount;
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_source.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kPosition, m_start);
    DDX_CheckFlag(dx, static_cast<int>(ids::kFlag), m_toEnd);
    // While copying to the end the count is neither read nor checked.
    if (!dx->m_bSaveAndValidate || m_toEnd == 0) ExchangeNumber(dx, ids::kCount, m_count);
    m_destination.Exchange(dx, *this);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    m_source.ApplyRules(*this);
    m_destination.ApplyRules(*this);
    Enable(ids::kCount, !Checked(ids::kFlag));
  }
  bool CheckValues() override {
    if (m_source.SameBuffer(m_destination))
      return Refuse(texts::kSameSourceDestination,
                    m_destination.OptionId(static_cast<DWORD>(m_destination.SelectedKind())));
    if (m_toEnd == 0 && m_start + m_count - 1 > kMaxBytes) {
      CString text;
      text.Format(LoadEditorText(texts::kRangeExceedsBuffer), static_cast<int>(kMaxBytes));
      return RefuseText(text, ids::kCount);
    }
    return true;
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnCopyBufferCmd>();
    m_source.Store(step.source);
    step.startByte = m_start - 1;
    step.copyToEnd = m_toEnd;
    step.byteCount = m_count;
    m_destination.Store(step.destination);
  }

  BufferSelector m_source = CopyBuffers(false);
  BufferSelector m_destination = CopyBuffers(true);
  UINT m_start = 1;
  DWORD m_toEnd = 0;
  UINT m_count = 1;
};

class CTxnModifyByteDlg final : public CTxnStepDialog {
 public:
  explicit CTxnModifyByteDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kModifyByteDialog, 5215, txn::kStepModifyByte, args) {
    m_buffer.Attach(*this);
    AddNumber(ids::kPosition, ids::kPositionSpin, 1, kMaxBytes);
    AddNumber(ids::kBitPosition, ids::kBitPositionSpin, 0, 7, 1);
    AddNumber(ids::kCount, ids::kCountSpin, 1, 8, 1);
  }

 private:
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnModifyByteCmd>();
    m_buffer.Load(step.buffer);
    m_position = step.bytePosition + 1;
    m_startBit = step.startBit;
    m_bits = step.numberOfBits;
    m_asciiHex = step.coding != 0;
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_buffer.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kPosition, m_position);
    ExchangeNumber(dx, ids::kBitPosition, m_startBit);
    ExchangeNumber(dx, ids::kCount, m_bits);
    ExchangeOptionPair(dx, m_asciiHex);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override { m_buffer.ApplyRules(*this); }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnModifyByteCmd>();
    m_buffer.Store(step.buffer);
    step.bytePosition = m_position - 1;
    step.startBit = static_cast<BYTE>(m_startBit);
    step.numberOfBits = static_cast<BYTE>(m_bits);
    step.coding = m_asciiHex ? 1 : 0;
  }

  BufferSelector m_buffer = FourBuffers();
  UINT m_position = 1;
  UINT m_startBit = 0;
  UINT m_bits = 1;
  bool m_asciiHex = false;
};

class CTxnMoveBufferPointerDlg final : public CTxnStepDialog {
 public:
  explicit CTxnMoveBufferPointerDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kMoveBufferPointerDialog, 5317, txn::kStepMoveBufferPointer, args) {
    m_buffer.Attach(*this);
    AddNumber(ids::kCount, 0, 1, kMaxBytes);
    RulesFollow(ids::kOptionA);
    RulesFollow(ids::kOptionB);
  }

 private:
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnMoveBufferPointerCmd>();
    m_buffer.Load(step.buffer);
    m_absolute = step.relative == 0;
    m_count = step.numberOfBytes;
    m_backward = step.backward;
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_buffer.Exchange(dx, *this);
    ExchangeOptionPair(dx, m_absolute);
    ExchangeNumber(dx, ids::kCount, m_count);
    DDX_CheckFlag(dx, static_cast<int>(ids::kFlag), m_backward);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    m_buffer.ApplyRules(*this);
    Enable(ids::kFlag, Checked(ids::kOptionA));
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnMoveBufferPointerCmd>();
    m_buffer.Store(step.buffer);
    step.relative = m_absolute ? 0 : 1;
    step.numberOfBytes = static_cast<WORD>(m_count);
    step.backward = m_backward;
  }

  BufferSelector m_buffer = FourBuffers();
  bool m_absolute = false;
  UINT m_count = 1;
  DWORD m_backward = 0;
};

class CTxnSeekCharacterDlg final : public CTxnStepDialog {
 public:
  explicit CTxnSeekCharacterDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kSeekCharacterDialog, 5318, txn::kStepSeekCharacter, args) {
    m_buffer.Attach(*this);
  }

 private:
  void FillLists() override { m_picker.Attach(*this, ids::kCharacter); }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnSeekCharacterCmd>();
    m_buffer.Load(step.buffer);
    m_picker.SetValue(step.character);
    m_label = step.failureLabel;
    m_hex = step.hexadecimalSearch;
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_buffer.Exchange(dx, *this);
    DDX_CheckFlag(dx, static_cast<int>(ids::kFlag), m_hex);
    DDX_Text(dx, static_cast<int>(ids::kValue), m_label);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override { m_buffer.ApplyRules(*this); }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnSeekCharacterCmd>();
    m_buffer.Store(step.buffer);
    step.character = static_cast<BYTE>(m_picker.GetValue());
    step.failureLabel = m_label;
    step.hexadecimalSearch = m_hex;
  }

  BufferSelector m_buffer = FourBuffers();
  CTxnCharacterCombo m_picker;
  CString m_label;
  DWORD m_hex = 0;
};

class CTxnHandleEscapeCharactersDlg final : public CTxnStepDialog {
 public:
  explicit CTxnHandleEscapeCharactersDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kHandleEscapeCharactersDialog, 5324, txn::kStepHandleEscapeCharacters, args) {
    m_buffer.Attach(*this, kEscapeNumberChars);
    m_escapes.Attach(*this);
    AddNumber(ids::kStart, ids::kStartSpin, 0, kMaxBytes);
    AddNumber(ids::kEnd, ids::kEndSpin, 0, kMaxBytes);
  }

 private:
  void FillLists() override { m_escapes.Fill(*this, StepAs<txn::CTxnHandleEscapeCharactersCmd>().escapeCharacters); }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnHandleEscapeCharactersCmd>();
    m_remove = step.remove != 0;
    // A stored event counter code opens as the global buffer; the numbers are kept as shown.
    const DWORD kind = step.bufferKind == txn::kBufferEventCounter ? txn::kBufferGlobal : step.bufferKind;
    m_buffer.LoadNumbers(kind, step.scratchBufferNumber, step.globalBufferNumber);
    m_start = step.start > 0 ? step.start - 1 : 0;
    m_end = step.end > 0 ? step.end - 1 : 0;
  }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeOptionPair(dx, m_remove);
    m_buffer.Exchange(dx, *this);
    ExchangeNumber(dx, ids::kStart, m_start);
    ExchangeNumber(dx, ids::kEnd, m_end);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override { m_buffer.ApplyRules(*this); }
  bool CheckValues() override {
    if (m_escapes.Chosen().empty()) return Refuse(texts::kEnterEscapeCharacter, ids::kAsciiList);
    if (m_escapes.Chosen().size() > kMaxEscapes) {
      CString text;
      text.Format(LoadEditorText(texts::kTooManyEscapes), static_cast<int>(kMaxEscapes));
      return RefuseText(text, ids::kChosenList);
    }
    return true;
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnHandleEscapeCharactersCmd>();
    step.remove = m_remove ? 1 : 0;
    if (m_buffer.SelectedKind() >= 0) step.bufferKind = static_cast<DWORD>(m_buffer.SelectedKind());
    step.scratchBufferNumber = m_buffer.ScratchNumber();
    step.globalBufferNumber = m_buffer.GlobalNumber();
    step.escapeCharacters = m_escapes.Chosen();
    step.start = m_start + 1;
    step.end = m_end + 1;
  }

  BufferSelector m_buffer = FourBuffers();
  CharacterLists m_escapes;
  bool m_remove = false;
  UINT m_start = 0;
  UINT m_end = 0;
};

class CTxnControlSerialLineDlg final : public CTxnStepDialog {
 public:
  explicit CTxnControlSerialLineDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kControlSerialLineDialog, 5320, txn::kStepControlSerialLine, args) {}

 private:
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnControlSerialLineCmd>();
    m_dtr = step.line == 0;
    m_assert = step.assert;
  }
  void DoDataExchange(CDataExchange* dx) override {
    ExchangeOptionPair(dx, m_dtr);
    DDX_CheckFlag(dx, static_cast<int>(ids::kFlag), m_assert);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnControlSerialLineCmd>();
    step.line = m_dtr ? 0 : 1;
    step.assert = m_assert;
  }

  bool m_dtr = false;
  DWORD m_assert = 1;
};

StepDialogPtr MakeBufferStepDialog(unsigned kind, const StepDialogArgs& args) {
  switch (kind) {
    case txn::kStepCopyBuffer:
      return std::make_unique<CTxnCopyBufferDlg>(args);
    case txn::kStepModifyByte:
      return std::make_unique<CTxnModifyByteDlg>(args);
    case txn::kStepMoveBufferPointer:
      return std::make_unique<CTxnMoveBufferPointerDlg>(args);
    case txn::kStepSeekCharacter:
      return std::make_unique<CTxnSeekCharacterDlg>(args);
    case txn::kStepHandleEscapeCharacters:
      return std::make_unique<CTxnHandleEscapeCharactersDlg>(args);
    case txn::kStepControlSerialLine:
      return std::make_unique<CTxnControlSerialLineDlg>(args);
    default:
      return nullptr;
  }
}

}  // namespace nx::txnedit::steps
