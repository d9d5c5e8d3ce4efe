/*
 * Creates or edits one computed tag in a property sheet with a single page chosen by the tag's
 * kind. The base page handles the common fields and calls LoadKind, ValidateKind and SaveKind for
 * the rest; user edits pass through Changed, and SaveToTag writes nothing without one.
 * CAdvancedTagSheet::Apply drives the order: validate, open an undo record, clear the tag's
 * modified mark, save, then cancel, add or commit by that mark. TriggerControls is shared by the
 * derived page, the complex page and the element dialog through common control IDs. A new tag
 * belongs to the sheet until the table takes it.
 */
#include "server/computed/ui/advanced_tag_sheet.h"

#include <utility>

#include "common/contract/tag.h"
#include "platform/text/numbers.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/computed/complex_tag_element.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/computed/computed_tag_table.h"
#include "server/computed/cumulative_tag.h"
#include "server/computed/derived_tag.h"
#include "server/computed/expression.h"
#include "server/computed/project_services.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/ui/advanced_tag_host.h"
#include "server/computed/ui/computed_ui_ids.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/object_messages.h"
#include "server/model/tags/rate.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::computed::views {
namespace {

constexpr int kMaxNameChars = 256;
constexpr int kMaxDescriptionChars = 64;
// Nine digits reach 999999999 at most, which fits a DWORD.
constexpr int kMaxRateChars = 9;
// Ten digits, as many as the largest DWORD, 4294967295, has.
constexpr int kMaxMaximumChars = 10;
constexpr DWORD kLeastRateMilliseconds = 10;
constexpr int kFirstScalarArray = 20;  // raw data types from here on are arrays

// The position in this list is the unit's stored value: Load selects by it and Read returns it.
// Reordering the names would change the meaning of rates already saved.
constexpr const WCHAR* kUnitNames[] = {u"Milliseconds", u"Seconds", u"Minutes", u"Hours", u"Days"};

// The sheet's caption by kind.
constexpr UINT kCaptions[] = {5314, 5320, 5322, 5325, 5324, 5323};

CString ControlText(const CWnd& window, int id) {
  CString text;
  window.GetDlgItemText(id, text);
  return text;
}

CString Trimmed(CString text) {
  text.Trim();
  return text;
}

// A control the window does not have is skipped.
void Enable(CWnd& window, int id, bool on) {
  if (CWnd* control = window.GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

// A field's label: the control just before it in its window (the template puts each label
// there), without its mnemonic mark and colon.
CString FieldLabel(const CWnd& window, int control) {
  const CWnd* field = window.GetDlgItem(control);
  const CWnd* label = field != nullptr ? field->GetWindow(GW_HWNDPREV) : nullptr;
  if (label == nullptr) return CString();
  CString text;
  label->GetWindowText(text);
  // Each ampersand goes, wherever it stands, and then any run of colons and blanks at the end:
  // "&Run tag: " becomes "Run tag".
  text.Remove(u'&');
  text.TrimRight(u": ");
  return text;
}

// A text about a field, led by the field's label ("Run tag: There is no tag ..."), with the
// icon of the event type; the focus goes to the field.
void ShowFieldText(CWnd& window, int control, const CString& text, int eventType) {
  const CString label = FieldLabel(window, control);
  MessageBoxByType(label.IsEmpty() ? text : label + u": " + text, eventType);
  if (CWnd* field = window.GetDlgItem(control)) field->SetFocus();
}

// The message of the ID about a field, formatted with the arguments.
template <typename... Arguments>
void ShowFieldMessage(CWnd& window, int control, UINT messageId, Arguments... arguments) {
  CString text;
  // The arguments go to a printf-style format, so they must be plain numbers or WCHAR pointers
  // that match the message's placeholders; a CString has to be cast first, as ShowFault does.
  text.Format(static_cast<const WCHAR*>(nx::model::host::ServerText(messageId)), arguments...);
  ShowFieldText(window, control, text, nx::model::host::EventTypeOfMessage(messageId));
}

void ShowFault(CWnd& window, int control, const SourceFault& fault) {
  ShowFieldMessage(window, control, fault.messageId, static_cast<const WCHAR*>(fault.name));
}

DWORD Number(const CString& text) {
  return nx::text::ParseULong(std::u16string_view(static_cast<const WCHAR*>(text))).value;
}

CString NumberText(DWORD value) {
  CString text;
  text.Format(u"%u", value);
  return text;
}

// The data types the derived page offers, in the order of its list.
const std::vector<DATATYPE> kDerivedTypes = {
    DATATYPE_BOOLEAN, DATATYPE_CHAR,   DATATYPE_BYTE,   DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD,
    DATATYPE_FLOAT,   DATATYPE_DOUBLE, DATATYPE_STRING, DATATYPE_BCD,   DATATYPE_LBCD, DATATYPE_DATE};
// ValidateKind of the cumulative page holds the largest maximum for the first two; a further type
// narrower than a DWORD needs its limit there.
const std::vector<DATATYPE> kCumulativeTypes = {DATATYPE_BYTE, DATATYPE_WORD, DATATYPE_DWORD};

}  // namespace

// ---- the source check ----

std::optional<SourceFault> CheckSource(const CString& name) {
  // Device tags are looked up first, so a name found there is judged as a device tag and the
  // computed tags are not asked. The record type passed to FindObject is what makes the cast
  // valid.
  if (auto* tag = static_cast<CTag*>(Project().FindObject(name, kRecordTag))) {
    if (tag->GetRawDataType() >= kFirstScalarArray) return SourceFault{kMsgSourceIsArray, name};
    return std::nullopt;
  }
  if (auto* advanced = static_cast<CAdvancedTag*>(Project().FindObject(name, kRecordComputedTag))) {
    // Any computed tag but a complex one may serve as a source.
    if (advanced->GetKind() == CAdvancedTag::kComplex) return SourceFault{kMsgSourceIsComplex, name};
    return std::nullopt;
  }
  return SourceFault{kMsgSourceMissing, name};
}

std::optional<SourceFault> CheckDeviceSource(const CString& name) {
  // Computed tags are not looked up here, so the name of one is refused as missing where
  // CheckSource would accept it.
  auto* tag = static_cast<CTag*>(Project().FindObject(name, kRecordTag));
  if (tag == nullptr) return SourceFault{kMsgCumulativeSourceMissing, name};
  if (tag->GetRawDataType() >= kFirstScalarArray) return SourceFault{kMsgSourceIsArray, name};
  return std::nullopt;
}

// ---- the trigger controls ----

TriggerSettings TriggerOf(const ComputeTrigger& trigger) {
  TriggerSettings settings;
  // A mode that is neither by rate nor by tag, which AddRow shows as blank, comes out as by tag
  // here.
  settings.byRate = trigger.GetMode() == ComputeTrigger::kByRate;
  trigger.GetRate(&settings.rate, &settings.unit);
  settings.trigger = trigger.GetTriggerItemId();
  settings.complete = trigger.GetCompleteItemId();
  return settings;
}

void TriggerControls::Load(const TriggerSettings& settings) {
  auto* units = m_window.GetDlgItemAs<CComboBox>(kRateUnit);
  // The units are added once; a second Load on the same window would otherwise list them twice.
  if (units->GetCount() == 0) {
    for (const WCHAR* unit : kUnitNames) units->AddString(unit);
  }
  units->SetCurSel(static_cast<int>(settings.unit));
  m_window.GetDlgItemAs<CEdit>(kRateValue)->SetLimitText(kMaxRateChars);
  m_window.SetDlgItemText(kRateValue, NumberText(settings.rate));
  m_window.SetDlgItemText(kTriggerTag, settings.trigger);
  m_window.SetDlgItemText(kCompleteTag, settings.complete);
  // The radio buttons must be set before Enable, which reads the mode back from them.
  m_window.CheckRadioButton(kByRate, kByTag, settings.byRate ? kByRate : kByTag);
  Enable();
}

// Greys the fields of the mode not chosen but leaves their texts, so switching back and forth
// loses no input.
void TriggerControls::Enable() {
  const bool byRate = m_window.IsDlgButtonChecked(kByRate) == BST_CHECKED;
  // The qualifier is needed because the member of the same name hides the free function.
  for (const int id : {kRateValue, kRateUnit}) views::Enable(m_window, id, byRate);
  for (const int id : {kTriggerTag, kTriggerBrowse, kCompleteTag, kCompleteBrowse})
    views::Enable(m_window, id, !byRate);
}

TriggerSettings TriggerControls::Read() const {
  TriggerSettings settings;
  settings.byRate = m_window.IsDlgButtonChecked(kByRate) == BST_CHECKED;
  settings.rate = Number(ControlText(m_window, kRateValue));
  const int unit = m_window.GetDlgItemAs<CComboBox>(kRateUnit)->GetCurSel();
  // GetCurSel gives -1 without a selection; that counts as the first unit, milliseconds.
  settings.unit = unit < 0 ? 0 : static_cast<DWORD>(unit);
  settings.trigger = Trimmed(ControlText(m_window, kTriggerTag));
  settings.complete = Trimmed(ControlText(m_window, kCompleteTag));
  return settings;
}

bool TriggerControls::Validate() {
  const TriggerSettings settings = Read();
  // Just the chosen mode is checked, so leftovers in the greyed fields cannot block saving.
  if (settings.byRate) {
    // The limit applies after conversion: 5 milliseconds is refused, 1 second is 1000 and passes.
    if (CRate::ToMilliseconds(settings.rate, settings.unit) >= kLeastRateMilliseconds) return true;
    ShowFieldMessage(m_window, kRateValue, kMsgRateTooShort);
    return false;
  }
  // The trigger is checked before the complete tag and the first fault ends the check, so the user
  // gets one message at a time.
  for (const auto& [text, control] : {std::pair{settings.trigger, kTriggerTag}, {settings.complete, kCompleteTag}}) {
    if (const auto fault = CheckSource(text)) {
      ShowFault(m_window, control, *fault);
      return false;
    }
  }
  return true;
}

// ---- the general part ----

CAdvancedTagPage::CAdvancedTagPage(UINT templateId, CAdvancedTagSheet& sheet)
    : CPropertyPage(templateId), m_sheet(sheet), m_name([](WCHAR c) { return c != u'.' && c != u'"'; }) {
  // Enables the sheet's Help button for this page; the sheet then forwards the press to the active
  // page as IDHELP.
  m_psp.dwFlags |= PSP_HASHELP;
}

BOOL CAdvancedTagPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Setting texts below sends the same notifications as typing. This flag makes Changed ignore
  // them until all fields, those of LoadKind included, are filled.
  m_filling = true;
  m_name.SubclassDlgItem(kTagName, this);
  m_name.SetLimitText(kMaxNameChars);
  GetDlgItemAs<CEdit>(kTagDescription)->SetLimitText(kMaxDescriptionChars);
  // The option is hidden but still filled below and read back in SaveToTag, so a save keeps the
  // tag's flag as it was.
  if (CWnd* option = GetDlgItem(kTagOption)) option->ShowWindow(SW_HIDE);
  CAdvancedTag& tag = *m_sheet.GetTag();
  SetDlgItemText(kTagName, tag.GetName());
  SetDlgItemText(kTagDescription, tag.GetDescription());
  CheckDlgButton(kTagOption, tag.GetOptionFlag() ? BST_CHECKED : 0);
  WatchEdit(kTagName);
  WatchEdit(kTagDescription);
  LoadKind(tag);
  m_filling = false;
  m_modified = false;
  return TRUE;
}

BOOL CAdvancedTagPage::OnSetActive() {
  m_activated = true;
  return CPropertyPage::OnSetActive();
}

// Two marks are set: m_modified lets SaveToTag write, and SetModified enables the Apply button,
// whose state the sheet's Apply takes as the sign that there is something to save. Nothing counts
// before the page has first been shown or while it is being filled.
void CAdvancedTagPage::Changed() {
  if (!m_activated || m_filling) return;
  m_modified = true;
  SetModified(TRUE);
}

void CAdvancedTagPage::WatchEdit(int id) {
  HandleNotification(EN_CHANGE, static_cast<UINT>(id), [this] { Changed(); });
}

void CAdvancedTagPage::WatchBrowse(int button, int edit) {
  HandleCommand(static_cast<UINT>(button), [this, edit] {
    CString path;
    // A cancelled dialog leaves the field alone. A chosen path replaces the whole text, and for a
    // single-line edit that sends EN_CHANGE, so a watched field marks the page without a call to
    // Changed.
    if (m_sheet.GetHost().BrowseTag(this, path)) SetDlgItemText(edit, path);
  });
}

CString CAdvancedTagPage::Text(int id) const { return ControlText(*this, id); }

bool CAdvancedTagPage::Refuse(const SourceFault& fault, int control) {
  ShowFault(*this, control, fault);
  // Beyond the focus ShowFault has set, this selects the field's text, so typing replaces the
  // refused entry.
  GotoDlgCtrl(GetDlgItem(control));
  return false;
}

bool CAdvancedTagPage::Refuse(UINT messageId, int control) {
  ShowFieldMessage(*this, control, messageId);
  GotoDlgCtrl(GetDlgItem(control));
  return false;
}

bool CAdvancedTagPage::CheckSourceField(int control) {
  const auto fault = CheckSource(Trimmed(Text(control)));
  // Refuse returns false, so the result is true just when there is no fault.
  return !fault || Refuse(*fault, control);
}

void CAdvancedTagPage::FillTypes(const std::vector<DATATYPE>& types, DATATYPE selected) {
  // Positions in the list are used as indexes into m_types, so the combo box must keep the order
  // of insertion and not sort.
  m_types = types;
  auto* list = GetDlgItemAs<CComboBox>(kDataTypeList);
  // A type that is not offered falls back to the first entry.
  int chosen = 0;
  for (std::size_t i = 0; i < types.size(); ++i) {
    list->AddString(DataTypeName(types[i]));
    if (types[i] == selected) chosen = static_cast<int>(i);
  }
  list->SetCurSel(chosen);
  HandleNotification(CBN_SELCHANGE, kDataTypeList, [this] { Changed(); });
}

DATATYPE CAdvancedTagPage::SelectedType() const {
  const int index = GetDlgItemAs<CComboBox>(kDataTypeList)->GetCurSel();
  // Without a selection the first type counts, so FillTypes must have been given at least one.
  return index >= 0 && static_cast<std::size_t>(index) < m_types.size() ? m_types[static_cast<std::size_t>(index)]
                                                                        : m_types.front();
}

bool CAdvancedTagPage::Validate() {
  const CString name = Text(kTagName);
  // The empty name has to be ruled out before its first character is read.
  if (name.IsEmpty()) return Refuse(kMsgTagNameEmpty, kTagName);
  if (name[0] == u'_') return Refuse(kMsgTagUnderscore, kTagName);
  CTableObj* holder = m_sheet.GetTable().Find(name);
  // An existing tag that keeps its name finds itself in the table, which is no clash.
  if (holder != nullptr && holder != m_sheet.GetTag()) return Refuse(kMsgTagNameTaken, kTagName);
  return ValidateKind();
}

void CAdvancedTagPage::SaveToTag(CAdvancedTag& tag) {
  if (!m_modified) return;
  const CString name = Text(kTagName);
  if (name != tag.GetName()) {
    // Apply decides by the tag's modified mark whether to commit or cancel, so a rename has to set
    // it.
    tag.SetName(name);
    tag.SetModified(true);
  }
  tag.SetDescription(Text(kTagDescription));
  tag.SetOptionFlag(IsDlgButtonChecked(kTagOption) == BST_CHECKED);
  SaveKind(tag);
  // A later Apply then writes nothing until the user edits again.
  m_modified = false;
}

// ---- average, maximum and minimum ----

CRunStatisticTagPage::CRunStatisticTagPage(UINT templateId, CAdvancedTagSheet& sheet)
    : CAdvancedTagPage(templateId, sheet) {
  // Handlers can be attached before the window exists, as they look up their controls when they
  // run.
  WatchBrowse(kSourceBrowse, kSourceTag);
  WatchBrowse(kRunBrowse, kRunTag);
}

void CRunStatisticTagPage::LoadKind(CAdvancedTag& tag) {
  auto& statistic = static_cast<CAdvancedRunStatisticTag&>(tag);
  // Double is the one entry, so a tag that held another type, such as float, is stored as double
  // by the next save.
  FillTypes({DATATYPE_DOUBLE}, DATATYPE_DOUBLE);
  SetDlgItemText(kSourceTag, statistic.GetValueItemId());
  SetDlgItemText(kRunTag, statistic.GetRunItemId());
  WatchEdit(kSourceTag);
  WatchEdit(kRunTag);
}

// The run tag is checked after the source tag has passed, so one fault is shown at a time.
bool CRunStatisticTagPage::ValidateKind() { return CheckSourceField(kSourceTag) && CheckSourceField(kRunTag); }

void CRunStatisticTagPage::SaveKind(CAdvancedTag& tag) {
  auto& statistic = static_cast<CAdvancedRunStatisticTag&>(tag);
  statistic.SetDataType(SelectedType());
  statistic.SetValueItemId(Trimmed(Text(kSourceTag)));
  statistic.SetRunItemId(Trimmed(Text(kRunTag)));
}

// ---- derived ----

CDerivedTagPage::CDerivedTagPage(CAdvancedTagSheet& sheet)
    : CAdvancedTagPage(kDerivedTagPage, sheet), m_trigger(*this) {
  WatchBrowse(kTriggerBrowse, kTriggerTag);
  WatchBrowse(kCompleteBrowse, kCompleteTag);
  HandleNotification(EN_CHANGE, kExpression, [this] {
    Changed();
    // After an edit the last verdict no longer applies to the text, so the status line says it has
    // changed; loading the tag leaves the line as it is.
    if (!m_filling) SetDlgItemText(kExpressionStatus, model::host::ServerText(kTextExpressionChanged));
  });
  HandleCommand(kVerify, [this] { CheckExpression(); });
  HandleCommand(kInsertTag, [this] {
    CString path;
    if (!m_sheet.GetHost().BrowseTag(this, path)) return;
    CString text;
    // For the path A.B.Num this puts "TAG (A.B.Num)" in place of the selection, or at the caret
    // when nothing is selected; TRUE makes the insertion undoable in the edit.
    text.Format(u"TAG (%s)", static_cast<const WCHAR*>(path));
    GetDlgItemAs<CEdit>(kExpression)->ReplaceSel(text, TRUE);
    GotoDlgCtrl(GetDlgItem(kExpression));
  });
  // Enable runs on a click of either button, as the greyed fields follow the chosen mode.
  for (const int id : {kByRate, kByTag}) {
    HandleCommand(static_cast<UINT>(id), [this] {
      Changed();
      m_trigger.Enable();
    });
  }
}

void CDerivedTagPage::LoadKind(CAdvancedTag& tag) {
  auto& derived = static_cast<CAdvancedDerivedTag&>(tag);
  FillTypes(kDerivedTypes, derived.GetDataType());
  SetDlgItemText(kExpression, derived.GetExpression());
  TriggerSettings settings;
  settings.byRate = derived.GetTriggerMode() == ComputeTrigger::kByRate;
  derived.GetRate(&settings.rate, &settings.unit);
  settings.trigger = derived.GetTriggerTag();
  settings.complete = derived.GetCompleteTag();
  m_trigger.Load(settings);
  for (const int id : {kRateValue, kTriggerTag, kCompleteTag}) WatchEdit(id);
  HandleNotification(CBN_SELCHANGE, kRateUnit, [this] { Changed(); });
}

// Serves both the Verify button and ValidateKind: the verdict goes to the status line, and on a
// syntax error the offending character is selected too.
bool CDerivedTagPage::CheckExpression() {
  const CString text = Trimmed(Text(kExpression));
  if (text.IsEmpty()) {
    SetDlgItemText(kExpressionStatus, model::host::ServerText(kMsgExpressionEmpty));
    return false;
  }
  // The text is parsed but not evaluated, so no owner is given to supply tag values.
  CExpression expression(nullptr);
  expression.SetText(text);
  if (expression.Parse(false)) {
    SetDlgItemText(kExpressionStatus, model::host::ServerText(kTextExpressionValid));
    return true;
  }
  CString status;
  status.Format(model::host::ServerText(kTextExpressionError), static_cast<const WCHAR*>(expression.GetErrorText()));
  SetDlgItemText(kExpressionStatus, status);
  // The position counts in the trimmed text; the edit holds the leading blanks too.
  const CString whole = Text(kExpression);
  // With two leading blanks in "  A + )" the lengths are 7 and 5, so lead is 2; an error at 4 in
  // the trimmed text is selected at 6, the bracket. TrimLeft changes its string, hence the copy.
  const int lead = whole.GetLength() - CString(whole).TrimLeft().GetLength();
  const int position = lead + static_cast<int>(expression.GetErrorPosition());
  GotoDlgCtrl(GetDlgItem(kExpression));
  // This must follow GotoDlgCtrl, which selects the edit's whole text. An error at the very end
  // leaves no character to select, just the caret there.
  GetDlgItemAs<CEdit>(kExpression)->SetSel(position, position + 1);
  return false;
}

bool CDerivedTagPage::ValidateKind() {
  // An empty expression asks for one; one that does not parse is refused with its error, the
  // status line's text.
  if (Trimmed(Text(kExpression)).IsEmpty()) {
    ShowFieldMessage(*this, kExpression, kMsgExpressionEmpty);
    return false;
  }
  if (!CheckExpression()) {
    // CheckExpression has already written the status and selected the character; ShowFieldText
    // merely sets the focus, so that selection survives the message.
    ShowFieldText(*this, kExpression, Text(kExpressionStatus), nx::model::host::kEventWarning);
    return false;
  }
  return m_trigger.Validate();
}

void CDerivedTagPage::SaveKind(CAdvancedTag& tag) {
  auto& derived = static_cast<CAdvancedDerivedTag&>(tag);
  derived.SetDataType(SelectedType());
  derived.SetExpression(Trimmed(Text(kExpression)));
  const TriggerSettings settings = m_trigger.Read();
  // Each setter also switches the trigger's mode, so just those of the chosen mode may be called;
  // a SetRate after the tag setters would turn the tag back to by rate.
  if (settings.byRate) {
    derived.SetRate(settings.rate, settings.unit);
  } else {
    derived.SetTriggerTag(settings.trigger);
    derived.SetCompleteTag(settings.complete);
  }
}

// ---- cumulative ----

COracleCumulativeTagPage::COracleCumulativeTagPage(CAdvancedTagSheet& sheet)
    : CAdvancedTagPage(kCumulativeTagPage, sheet) {
  WatchBrowse(kSourceBrowse, kSourceTag);
}

void COracleCumulativeTagPage::LoadKind(CAdvancedTag& tag) {
  auto& cumulative = static_cast<CAdvancedOracleCumulativeTag&>(tag);
  FillTypes(kCumulativeTypes, cumulative.GetDataType());
  SetDlgItemText(kSourceTag, cumulative.GetCounterItemId());
  GetDlgItemAs<CEdit>(kMaximumValue)->SetLimitText(kMaxMaximumChars);
  SetDlgItemText(kMaximumValue, NumberText(cumulative.GetMaximumValue()));
  WatchEdit(kSourceTag);
  WatchEdit(kMaximumValue);
}

bool COracleCumulativeTagPage::ValidateKind() {
  // The counter must be a device tag, hence the stricter check than on the other pages.
  if (const auto fault = CheckDeviceSource(Trimmed(Text(kSourceTag)))) return Refuse(*fault, kSourceTag);
  // The temporary text lives until the end of this statement, long enough for the view handed to
  // the parser.
  const auto maximum = nx::text::ParseULong(std::u16string_view(static_cast<const WCHAR*>(Text(kMaximumValue))));
  const DATATYPE type = SelectedType();
  // Zero stands for no limit, which a DWORD needs none of. A maximum of 300 is refused for a byte
  // and accepted for a word.
  const DWORD limit = type == DATATYPE_BYTE ? 255 : type == DATATYPE_WORD ? 65535 : 0;
  if (limit != 0 && maximum.value > limit) {
    ShowFieldMessage(*this, kMaximumValue, kMsgMaximumOutOfRange, 0, static_cast<int>(limit));
    GotoDlgCtrl(GetDlgItem(kMaximumValue));
    return false;
  }
  return true;
}

void COracleCumulativeTagPage::SaveKind(CAdvancedTag& tag) {
  auto& cumulative = static_cast<CAdvancedOracleCumulativeTag&>(tag);
  cumulative.SetDataType(SelectedType());
  cumulative.SetCounterItemId(Trimmed(Text(kSourceTag)));
  cumulative.SetMaximumValue(Number(Text(kMaximumValue)));
}

// ---- complex ----

CComplexTagPage::CComplexTagPage(CAdvancedTagSheet& sheet)
    : CAdvancedTagPage(kComplexTagPage, sheet), m_trigger(*this) {
  WatchBrowse(kTriggerBrowse, kTriggerTag);
  WatchBrowse(kCompleteBrowse, kCompleteTag);
  HandleCommand(kElementAdd, [this] { AddElement(); });
  HandleCommand(kElementModify, [this] { ModifyElement(); });
  HandleCommand(kElementDelete, [this] { DeleteElement(); });
  HandleNotify(LVN_ITEMCHANGED, kElementList, [this](NMHDR*, LRESULT*) { EnableButtons(); });
  // A double click on the empty part of the list has no selected row and does nothing.
  HandleNotify(NM_DBLCLK, kElementList, [this](NMHDR*, LRESULT*) {
    if (!SelectedName().IsEmpty()) ModifyElement();
  });
  for (const int id : {kByRate, kByTag}) {
    HandleCommand(static_cast<UINT>(id), [this] {
      Changed();
      m_trigger.Enable();
    });
  }
}

void CComplexTagPage::LoadKind(CAdvancedTag& tag) {
  auto& complex = static_cast<CAdvancedComplexTag&>(tag);
  // The page edits this map; the tag sees none of it until SaveKind hands it over.
  m_elements.clear();
  complex.GetElements(m_elements);
  auto* list = GetDlgItemAs<CListCtrl>(kElementList);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  CRect area;
  list->GetClientRect(&area);
  list->InsertColumn(0, model::host::ServerText(kTextElementColumn), LVCFMT_LEFT, area.Width() / 2);
  list->InsertColumn(1, model::host::ServerText(kTextTriggerColumn), LVCFMT_LEFT, area.Width() / 2);
  for (const auto& [name, element] : m_elements) AddRow(*element);
  TriggerSettings settings;
  settings.byRate = complex.GetTriggerMode() == ComputeTrigger::kByRate;
  complex.GetRate(&settings.rate, &settings.unit);
  settings.trigger = complex.GetTriggerTag();
  settings.complete = complex.GetCompleteTag();
  m_trigger.Load(settings);
  for (const int id : {kRateValue, kTriggerTag, kCompleteTag}) WatchEdit(id);
  HandleNotification(CBN_SELCHANGE, kRateUnit, [this] { Changed(); });
  m_elementsModified = false;
  EnableButtons();
}

void CComplexTagPage::AddRow(const CComplexTagElement& element) {
  auto* list = GetDlgItemAs<CListCtrl>(kElementList);
  // The first column holds the item ID, which SelectedName returns as the key into m_elements, so
  // it must be shown unaltered.
  const int row = list->InsertItem(list->GetItemCount(), element.GetItemId());
  const auto mode = element.Trigger().GetMode();
  list->SetItemText(row, 1,
                    mode == ComputeTrigger::kByRate  ? model::host::ServerText(kTextByRate)
                    : mode == ComputeTrigger::kByTag ? model::host::ServerText(kTextByTag)
                                                     : CString());
}

CString CComplexTagPage::SelectedName() const {
  auto* list = GetDlgItemAs<CListCtrl>(kElementList);
  // The search starts before the first row and yields the first selected one, or -1 for none.
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  return row >= 0 ? list->GetItemText(row, 0) : CString();
}

void CComplexTagPage::EnableButtons() {
  const bool selected = !SelectedName().IsEmpty();
  views::Enable(*this, kElementModify, selected);
  views::Enable(*this, kElementDelete, selected);
}

void CComplexTagPage::AddElement() {
  CComplexTagElement element;
  // The dialog works on a local element, so cancelling leaves the page untouched.
  CComplexElementDlg dialog(element, false, m_sheet.GetHost(), this);
  if (dialog.DoModal() != IDOK) return;
  const CString name = element.GetItemId();
  // The item ID is the map's key: a second element for the same item is turned down and the one
  // already there stays.
  if (m_elements.count(name) != 0) {
    MessageBoxById(kMsgElementTaken, static_cast<const WCHAR*>(name));
    return;
  }
  m_elements.emplace(name, std::make_unique<CComplexTagElement>(element));
  AddRow(element);
  m_elementsModified = true;
  Changed();
}

void CComplexTagPage::ModifyElement() {
  const CString name = SelectedName();
  const auto found = m_elements.find(name);
  if (found == m_elements.end()) return;
  // Edits go to a copy that replaces the stored element on OK. The dialog locks the item ID of an
  // existing element, so the map's key still fits afterwards.
  CComplexTagElement copy(*found->second);
  CComplexElementDlg dialog(copy, true, m_sheet.GetHost(), this);
  if (dialog.DoModal() != IDOK) return;
  found->second = std::make_unique<CComplexTagElement>(copy);
  auto* list = GetDlgItemAs<CListCtrl>(kElementList);
  // The row is removed and added anew, so a modified element moves to the end of the list.
  list->DeleteItem(list->GetNextItem(-1, LVNI_SELECTED));
  AddRow(*found->second);
  m_elementsModified = true;
  Changed();
}

void CComplexTagPage::DeleteElement() {
  const CString name = SelectedName();
  if (name.IsEmpty()) return;
  // The question is asked when confirmations are on; otherwise the element goes at once.
  if (nx::widgets::ConfirmDeletions() &&
      MessageBox(model::host::ServerText(kMsgConfirmElementDelete), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  m_elements.erase(name);
  auto* list = GetDlgItemAs<CListCtrl>(kElementList);
  list->DeleteItem(list->GetNextItem(-1, LVNI_SELECTED));
  m_elementsModified = true;
  Changed();
  EnableButtons();
}

// The elements need no check here, as each passed those of its own dialog before it entered the
// map.
bool CComplexTagPage::ValidateKind() { return m_trigger.Validate(); }

void CComplexTagPage::SaveKind(CAdvancedTag& tag) {
  auto& complex = static_cast<CAdvancedComplexTag&>(tag);
  // An edit of just the name or the trigger leaves the tag's elements alone.
  if (m_elementsModified) complex.SetElements(m_elements);
  m_elementsModified = false;
  const TriggerSettings settings = m_trigger.Read();
  if (settings.byRate) {
    complex.SetRate(settings.rate, settings.unit);
  } else {
    complex.SetTriggerTag(settings.trigger);
    complex.SetCompleteTag(settings.complete);
  }
}

// ---- the element dialog ----

CComplexElementDlg::CComplexElementDlg(CComplexTagElement& element, bool existing, AdvancedTagHost& host, CWnd* parent)
    : CDialog(kComplexElementDialog, parent), m_element(element), m_existing(existing), m_host(host), m_trigger(*this) {
  // Blanks alone enable OK as well; OnOK trims the text and looks it up before accepting it.
  HandleNotification(EN_CHANGE, kSourceTag,
                     [this] { views::Enable(*this, IDOK, !ControlText(*this, kSourceTag).IsEmpty()); });
  for (const int id : {kByRate, kByTag}) HandleCommand(static_cast<UINT>(id), [this] { m_trigger.Enable(); });
  for (const auto& [button, edit] :
       {std::pair{kSourceBrowse, kSourceTag}, {kTriggerBrowse, kTriggerTag}, {kCompleteBrowse, kCompleteTag}}) {
    // The init-capture gives the lambda its own copy, since a structured binding cannot be
    // captured directly before C++20.
    HandleCommand(static_cast<UINT>(button), [this, edit = edit] {
      CString path;
      if (m_host.BrowseTag(this, path)) SetDlgItemText(edit, path);
    });
  }
}

BOOL CComplexElementDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kSourceTag, m_element.GetItemId());
  // The page keys its map by the item, so an existing element may change its trigger but not its
  // item.
  views::Enable(*this, kSourceTag, !m_existing);
  views::Enable(*this, kSourceBrowse, !m_existing);
  m_trigger.Load(TriggerOf(m_element.Trigger()));
  views::Enable(*this, IDOK, !ControlText(*this, kSourceTag).IsEmpty());
  return TRUE;
}

// Nothing is written to the element before both checks have passed; a refusal returns without
// EndDialog, so the dialog stays open with the input intact.
void CComplexElementDlg::OnOK() {
  const CString item = Trimmed(ControlText(*this, kSourceTag));
  if (const auto fault = CheckSource(item)) {
    ShowFault(*this, kSourceTag, *fault);
    GotoDlgCtrl(GetDlgItem(kSourceTag));
    return;
  }
  if (!m_trigger.Validate()) return;
  m_settings = m_trigger.Read();
  if (!m_existing) m_element.SetItemId(item);
  ComputeTrigger& trigger = m_element.Trigger();
  // As on the pages, the setters of the chosen mode alone are called, since each also selects its
  // mode.
  if (m_settings.byRate) {
    trigger.SetRate(m_settings.rate, m_settings.unit);
  } else {
    trigger.SetTriggerItemId(m_settings.trigger);
    trigger.SetCompleteItemId(m_settings.complete);
  }
  EndDialog(IDOK);
}

// ---- the sheet ----

CAdvancedTagSheet::CAdvancedTagSheet(int kind, CAdvancedTagTable& table, AdvancedTagHost& host, CWnd* parent)
    : CPropertySheet(kind >= 0 && kind < 6 ? kCaptions[kind] : kCaptions[0], parent),
      m_kind(kind >= 0 && kind < 6 ? kind : 0),
      m_table(table),
      m_host(host),
      m_complex(*this),
      m_derived(*this),
      m_cumulative(*this),
      m_average(kAverageTagPage, *this),
      m_maximum(kMaximumTagPage, *this),
      m_minimum(kMinimumTagPage, *this) {
  m_psh.dwFlags |= PSH_HASHELP;
  // The table's edit index decides between the two uses: a valid one opens that tag, a negative
  // one starts a new tag.
  const int index = table.GetEditIndex();
  auto* existing = index >= 0 ? static_cast<CAdvancedTag*>(table.GetAt(index)) : nullptr;
  if (existing != nullptr) {
    m_tag = existing;
    m_index = index;
    // The tag's own kind overrides the argument, as Page and its casts depend on it.
    m_kind = existing->GetKind();
  } else {
    // The initialiser has brought the kind into 0 to 5, with 0 for anything else. The new tag is
    // the sheet's to delete until AddTag succeeds.
    m_tag = CreateAdvancedTag(m_kind);
  }
  // All six pages are built with the sheet, but this one alone is added and so gets a window.
  AddPage(&Page());
  HandleCommand(ID_APPLY_NOW, [this] { Apply(false); });
  HandleCommand(IDOK, [this] {
    // A refused save keeps the sheet open; the Apply button above ignores the result, as it does
    // not close.
    if (Apply(true)) EndDialog(IDOK);
  });
  HandleCommand(IDHELP, [this] {
    if (CPropertyPage* page = GetActivePage()) page->SendMessage(WM_COMMAND, IDHELP, 0);
  });
}

CAdvancedTagSheet::~CAdvancedTagSheet() {
  // Covers a new tag that was cancelled or not saved. One in the table belongs there, and one the
  // table refused has been deleted already, with m_tag cleared.
  if (m_tag != nullptr && !m_tag->IsInTable()) delete m_tag;
}

CAdvancedTagPage& CAdvancedTagSheet::Page() {
  switch (m_kind) {
    case CAdvancedTag::kDerived:
      return m_derived;
    case CAdvancedTag::kCumulative:
      return m_cumulative;
    case CAdvancedTag::kAverage:
      return m_average;
    case CAdvancedTag::kMaximum:
      return m_maximum;
    case CAdvancedTag::kMinimum:
      return m_minimum;
    default:
      return m_complex;
  }
}

// The result tells whether the sheet may close, not whether something was saved.
bool CAdvancedTagSheet::Apply(bool closing) {
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  // A disabled Apply button means no edits since the last save: OK then just closes, and a new tag
  // left untouched is dropped by the destructor.
  if (m_tag == nullptr || apply == nullptr || !apply->IsWindowEnabled()) return true;
  if (m_tag->GetRefCount() != 0) {
    MessageBoxById(kMsgTagInUse);
    // A referenced tag is not changed. OK gets false and the sheet stays open; Apply has nothing
    // to close and gets true.
    return !closing;
  }
  CAdvancedTagPage& page = Page();
  // Validation comes before the undo record is opened, so a refusal leaves none to cancel.
  if (!page.Validate()) return false;
  // After a first successful Apply the new tag is in the table, so a second one is recorded as an
  // edit.
  const bool isNew = !m_tag->IsInTable();
  if (isNew) {
    m_host.BeginUndoAdd();
  } else {
    m_host.BeginUndoEdit();
    // The object has to be recorded before SaveToTag changes it, or the undo would hold the new
    // state.
    m_host.RecordUndoObject(m_tag);
  }
  // Cleared so that the mark after saving speaks for this save alone; fields set to the values
  // they had leave it clear and the undo record is cancelled.
  m_tag->SetModified(false);
  page.SaveToTag(*m_tag);
  if (!m_tag->IsModified()) {
    m_host.CancelUndo();
  } else if (isNew) {
    if (!m_table.AddTag(m_tag, true)) {  // the table deleted the tag it refused
      m_tag = nullptr;
      m_host.CancelUndo();
      return false;
    }
    m_table.Find(m_tag->GetName(), &m_index);
    m_host.CommitUndo();
  } else {
    // Looked up again under the name just saved, which may differ from the one the index was found
    // by.
    m_table.Find(m_tag->GetName(), &m_index);
    if (m_pParentWnd != nullptr && m_pParentWnd->m_hWnd != nullptr) {
      // SendMessage returns once the parent has handled the change, so its work is finished before
      // the undo record is committed.
      m_pParentWnd->SendMessage(nx::model::kObjectChangedMessage, 0, reinterpret_cast<LPARAM>(m_tag));
    }
    m_host.CommitUndo();
  }
  page.SetModified(FALSE);
  // The changes are in the project now and closing no longer takes them back, so the Cancel button
  // becomes Close. With Apply disabled by the line above, a following OK just closes.
  page.CancelToClose();
  return true;
}

}  // namespace nx::computed::views
