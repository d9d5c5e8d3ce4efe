#include "tools/txnedit/dialogs/steps/read_update_dialogs.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/steps/buffer_selector.h"
#include "tools/txnedit/dialogs/steps/character_lists.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/dialogs/steps/form_builder.h"
#include "tools/txnedit/dialogs/steps/shared_lists.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_owners.h"
#include "tools/txnedit/dialogs/steps/step_templates.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txnedit::steps {
namespace {

constexpr UINT kMaxBytes = 8192;
constexpr int kFrameTypes = 3;
enum FrameType : int { kKnownLength, kStopCharacters, kLengthField };

// The length field's formats, in list order.
constexpr DWORD kLengthFormats[] = {0, 1, 2, 17, 48, 18, 20, 51};
constexpr DWORD kAsciiInteger = 20;
constexpr DWORD kAsciiHexInteger = 51;

}  // namespace

void AddReadUpdateForms() {
  FormBuilder(ids::kReadResponseDialog, u"Read Response command properties")
      .Combo(u"&Frame type:", ids::kChoice)
      .Heading(u"Frame has known length", ids::kGroupFirst)
      .Number(u"&Number of bytes:", ids::kCount)
      .Heading(u"Frame is terminated by stop characters", ids::kGroupFirst + 1)
      .CharacterLists(u"A&SCII characters:", u"S&top characters:", u">>", u"<<")
      .Heading(u"Frame contains data length field", ids::kGroupFirst + 2)
      .Number(u"Data length start &position:", ids::kPosition)
      .Combo(u"Data length for&mat:", ids::kSecondChoice)
      .Number(u"&String length", ids::kStringLength)
      .Number(u"Data start p&osition:", ids::kSecondPosition)
      .Number(u"Number of t&railing bytes:", ids::kTrailingBytes)
      .Text(u"&Description:", ids::kDescription)
      .Check(ids::kFlag, u"Clear RX b&uffer before read")
      .Check(ids::kSecondFlag, u"&Log timeout errors")
      .Finish();
  FormBuilder(ids::kUpdateTagDialog, u"Update Tag command properties")
      .Combo(u"&Tag:", ids::kChoice)
      .Buffers(u"Data source", {{txn::kBufferRead, u"&Read buffer"},
                                {txn::kBufferScratch, u"S&cratch buffer"},
                                {txn::kBufferGlobal, u"G&lobal buffer"},
                                {txn::kBufferEventCounter, u"&Event counter"},
                                {txn::kBufferCache, u"&Cache"},
                                {txn::kBufferRolling, u"R&olling buffer"}})
      .Check(ids::kFlag, u"Data starts at current buffer &pointer")
      .Number(u"Data &start byte:", ids::kPosition, ids::kPositionSpin)
      .Text(u"&Description:", ids::kDescription)
      .Finish();
}

class CTxnReadResponseDlg final : public CTxnStepDialog {
 public:
  explicit CTxnReadResponseDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kReadResponseDialog, 5205, txn::kStepReadResponse, args) {
    AddNumber(ids::kCount, 0, 0, kMaxBytes);
    AddNumber(ids::kPosition, 0, 1, kMaxBytes);
    AddNumber(ids::kStringLength, 0, 1, kMaxBytes);
    AddNumber(ids::kSecondPosition, 0, 1, kMaxBytes);
    AddNumber(ids::kTrailingBytes, 0, 0, kMaxBytes);
    m_stops.Attach(*this);
    RulesFollow(ids::kChoice);
    HandleNotification(CBN_SELCHANGE, ids::kSecondChoice, [this] { OnLengthFormatChosen(); });
  }

 private:
  void FillLists() override {
    auto* types = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kChoice));
    for (int i = 0; i < kFrameTypes; ++i) {
      types->AddString(LoadEditorText(texts::kFrameTypeFirst + static_cast<UINT>(i)));
      SetDlgItemText(static_cast<int>(ids::kGroupFirst) + i,
                     LoadEditorText(texts::kFrameTypeFirst + static_cast<UINT>(i)));
    }
    auto* formats = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kSecondChoice));
    for (DWORD code : kLengthFormats) formats->SetItemData(formats->AddString(GetFormatName(code)), code);
    m_stops.Fill(*this, StepAs<txn::CTxnReadResponseCmd>().stopCharacters);
  }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnReadResponseCmd>();
    m_frameType = step.frameType < kFrameTypes ? static_cast<int>(step.frameType) : kKnownLength;
    m_bytes = step.numberOfBytes;
    m_lengthPosition = step.lengthFieldPosition + 1;
    m_stringLength = step.lengthFieldStringLength;
    m_dataStart = step.dataStartPosition + 1;
    m_trailing = step.trailingBytes;
    m_clearRx = step.clearRxBeforeRead;
    m_logTimeouts = step.logTimeoutErrors;
    auto* formats = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kSecondChoice));
    SelectExactOrFirst(*formats, GetFormatName(step.lengthFieldFormat));
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_CBIndex(dx, static_cast<int>(ids::kChoice), m_frameType);
    ExchangeNumber(dx, ids::kCount, m_bytes);
    ExchangeNumber(dx, ids::kPosition, m_lengthPosition);
    ExchangeNumber(dx, ids::kStringLength, m_stringLength);
    ExchangeNumber(dx, ids::kSecondPosition, m_dataStart);
    ExchangeNumber(dx, ids::kTrailingBytes, m_trailing);
    CTxnStepDialog::DoDataExchange(dx);
    DDX_CheckFlag(dx, static_cast<int>(ids::kFlag), m_clearRx);
    DDX_CheckFlag(dx, static_cast<int>(ids::kSecondFlag), m_logTimeouts);
  }
  void ApplyRules() override {
    const int type = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kChoice))->GetCurSel();
    Enable(ids::kCount, type == kKnownLength);
    m_stops.Enable(*this, type == kStopCharacters);
    for (UINT id : {ids::kPosition, ids::kSecondChoice, ids::kSecondPosition, ids::kTrailingBytes})
      Enable(id, type == kLengthField);
    ApplyLengthFormatRule();
  }
  // The string length is typed for the text formats and follows the format's length else.
  void ApplyLengthFormatRule() {
    const DWORD code = SelectedLengthFormat();
    const bool text = code == kAsciiInteger || code == kAsciiHexInteger;
    Enable(ids::kStringLength, text);
    if (!text) {
      txn::CTxnDataFormat format;
      format.SetFormat(code);
      SetDlgItemInt(static_cast<int>(ids::kStringLength), format.GetDataLength(), FALSE);
    }
  }
  // Choosing a length format reads the controls back, with their checks, as OK does.
  void OnLengthFormatChosen() {
    if (UpdateData(TRUE)) CheckValues();
    ApplyLengthFormatRule();
  }
  DWORD SelectedLengthFormat() const {
    auto* formats = GetDlgItemAs<CComboBox>(static_cast<int>(ids::kSecondChoice));
    const int index = formats->GetCurSel();
    return index == CB_ERR ? kLengthFormats[0] : static_cast<DWORD>(formats->GetItemData(index));
  }
  bool CheckValues() override {
    if (m_frameType == kKnownLength && m_bytes == 0)
      return Refuse(texts::kNonZeroBytes, ids::kCount, MB_ICONEXCLAMATION);
    if (m_frameType == kStopCharacters && m_stops.Chosen().empty())
      return Refuse(texts::kEnterStopCharacters, ids::kAsciiList, MB_ICONEXCLAMATION);
    return true;
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnReadResponseCmd>();
    step.frameType = static_cast<DWORD>(m_frameType < 0 ? kKnownLength : m_frameType);
    step.numberOfBytes = m_bytes;
    step.stopCharacters = m_stops.Chosen();
    step.lengthFieldPosition = m_lengthPosition - 1;
    step.lengthFieldFormat = SelectedLengthFormat();
    step.lengthFieldStringLength = m_stringLength;
    step.dataStartPosition = m_dataStart - 1;
    step.trailingBytes = m_trailing;
    step.clearRxBeforeRead = m_clearRx;
    step.logTimeoutErrors = m_logTimeouts;
  }

  CharacterLists m_stops;
  int m_frameType = kKnownLength;
  UINT m_bytes = 1;
  UINT m_lengthPosition = 1;
  UINT m_stringLength = 1;
  UINT m_dataStart = 1;
  UINT m_trailing = 0;
  DWORD m_clearRx = 1;
  DWORD m_logTimeouts = 1;
};

class CTxnUpdateTagDlg final : public CTxnStepDialog {
 public:
  explicit CTxnUpdateTagDlg(const StepDialogArgs& args)
      : CTxnStepDialog(ids::kUpdateTagDialog, 5206, txn::kStepUpdateTag, args) {
    m_source.Attach(*this);
    AddNumber(ids::kPosition, ids::kPositionSpin, 1, kMaxBytes);
    RulesFollow(ids::kFlag);
  }

 private:
  CComboBox& TagList() const { return *GetDlgItemAs<CComboBox>(static_cast<int>(ids::kChoice)); }

  void FillLists() override {
    CTableObj* holder = FindHolder(GetTable(), {txn::kTypeTagBlock, txn::kTypeTag});
    if (holder == nullptr) return;
    if (holder->GetType() == txn::kTypeTag) {
      TagList().AddString(holder->GetName());
      TagList().EnableWindow(FALSE);
      return;
    }
    txn::CTxnTagTable& tags = static_cast<txn::CTxnTagBlock*>(holder)->GetTags();
    for (int i = 0; i < tags.GetCount(); ++i) TagList().AddString(tags.GetAt(i)->GetName());
  }
  void LoadValues() override {
    const auto& step = StepAs<txn::CTxnUpdateTagCmd>();
    // The entry of the same name (with case); an empty name the first one.
    int selected = step.tagName.IsEmpty() ? 0 : CB_ERR;
    for (int i = 0; i < TagList().GetCount() && selected == CB_ERR; ++i) {
      CString name;
      TagList().GetLBText(i, name);
      if (name == step.tagName) selected = i;
    }
    TagList().SetCurSel(selected);
    m_source.Load(step.source);
    m_fromPointer = step.fromCurrentPointer;
    m_startByte = step.dataStartByte + 1;
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_source.Exchange(dx, *this);
    DDX_CheckFlag(dx, static_cast<int>(ids::kFlag), m_fromPointer);
    ExchangeNumber(dx, ids::kPosition, m_startByte);
    CTxnStepDialog::DoDataExchange(dx);
  }
  void ApplyRules() override {
    m_source.ApplyRules(*this);
    const long kind = m_source.CheckedKind(*this);
    const bool noPosition = kind == txn::kBufferEventCounter || kind == txn::kBufferCache;
    Enable(ids::kFlag, !noPosition);
    Enable(ids::kPosition, !noPosition && !Checked(ids::kFlag));
    Enable(ids::kPositionSpin, !noPosition && !Checked(ids::kFlag));
  }
  void StoreValues() override {
    auto& step = StepAs<txn::CTxnUpdateTagCmd>();
    CString name;
    if (TagList().GetCount() > 0)
      TagList().GetLBText(TagList().GetCurSel() == CB_ERR ? 0 : TagList().GetCurSel(), name);
    step.tagName = name;
    m_source.Store(step.source);
    step.fromCurrentPointer = m_fromPointer;
    step.dataStartByte = m_startByte - 1;
  }

  BufferSelector m_source{txn::kBufferRead,         txn::kBufferScratch, txn::kBufferGlobal,
                          txn::kBufferEventCounter, txn::kBufferCache,   txn::kBufferRolling};
  DWORD m_fromPointer = 0;
  UINT m_startByte = 1;
};

StepDialogPtr MakeReadUpdateDialog(unsigned kind, const StepDialogArgs& args) {
  if (kind == txn::kStepReadResponse) return std::make_unique<CTxnReadResponseDlg>(args);
  if (kind == txn::kStepUpdateTag) return std::make_unique<CTxnUpdateTagDlg>(args);
  return nullptr;
}

}  // namespace nx::txnedit::steps
