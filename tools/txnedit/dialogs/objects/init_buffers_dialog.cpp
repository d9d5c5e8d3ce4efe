/*
 * Edits the start-up bytes of one scratch or global buffer at a time. The bytes in m_data are the
 * working copy: Load fills them from the document, Show renders them as hex or ASCII, OnDataChange
 * parses typed text back into them, and Save stores them. m_selection names the buffer that m_data
 * belongs to, which can differ from what the controls say while a number is being typed. m_showing
 * keeps the dialog's own writes to the controls from being taken for typing, and the edit's modify
 * flag records unsaved changes.
 */
#include "tools/txnedit/dialogs/objects/init_buffers_dialog.h"

#include <array>

#include "platform/ui/beep.h"
#include "platform/ui/controls.h"
#include "tools/txnedit/dialogs/objects/dialog_controls.h"
#include "tools/txnedit/dialogs/objects/dialog_numbers.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txnedit {
namespace {

using namespace controls;
using Dialog = CTxnInitBuffersDlg;

// Each byte takes two digits and a separator, except that the last has no separator: 2 bytes need
// 2 * 3 - 1 = 5 characters, as in "41 42".
constexpr int kMaxHexChars = static_cast<int>(txn::kMaxBufferBytes) * 3 - 1;
constexpr int kSlots = static_cast<int>(txn::kBufferSlots);

constexpr std::array kControls{
    Radio(Dialog::kScratch, u"&Scratch buffer", {10, 14, 140, 32}, true),
    Edit(Dialog::kScratchNumber, {150, 10, 210, 32}),
    Spin(Dialog::kScratchSpin, {210, 10, 226, 32}),
    Radio(Dialog::kGlobal, u"&Global buffer", {10, 44, 140, 62}),
    Edit(Dialog::kGlobalNumber, {150, 40, 210, 62}),
    Spin(Dialog::kGlobalSpin, {210, 40, 226, 62}),
    nx::ui::ControlTemplate{WC_BUTTON, kLabel, u"Display mode", BS_GROUPBOX, {250, 6, 470, 66}},
    Radio(Dialog::kHex, u"He&x (hh hh hh...)", {260, 22, 460, 40}, true),
    Radio(Dialog::kAscii, u"&ASCII (ccc...)", {260, 42, 460, 60}),
    Label(u"Selected buffer will contain this &data on startup:", {10, 76, 470, 94}),
    nx::ui::ControlTemplate{
        WC_EDIT, Dialog::kData, u"", ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_TABSTOP, {10, 96, 470, 220}},
    Label(u"ASCII characters:", {480, 76, 680, 94}),
    List(Dialog::kCharacters, {480, 96, 680, 220}),
    Button(Dialog::kSave, u"&Save", {10, 232, 90, 256}),
    Ok(500, 232),
    Cancel(590, 232),
    Help(410, 232),
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {Dialog::kTemplate, u"Initialize Scratch and Global Buffers", {690, 266}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

bool IsHexDigit(WCHAR ch) {
  return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}
bool IsBlank(WCHAR ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; }

// A hex text of whole groups "hh hh ...", or empty.
bool IsWellFormedHex(const CString& text) {
  if (text.IsEmpty()) return true;
  // Adding one for the absent last separator makes whole groups divisible by three: "41 42" gives
  // 5 + 1 = 6 and passes, while "41 4" gives 5 and fails.
  if ((text.GetLength() + 1) % 3 != 0) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const bool separator = (i + 1) % 3 == 0;
    if (separator ? !IsBlank(text[i]) : !IsHexDigit(text[i])) return false;
  }
  return true;
}

// A digit's value the way the upper-cased text gives it: a letter by bit 0x40.
BYTE Nibble(WCHAR ch) { return static_cast<BYTE>((ch & 0x40) != 0 ? ch - 55 : ch - 48); }

}  // namespace

bool CTxnBufferDataEdit::IsValidChar(WCHAR ch) const {
  if (!m_hex) return ch >= 32 && ch <= 126;
  // The caret position alone decides what may be typed: positions 0 and 1 take digits, 2 takes a
  // blank, 3 and 4 digits again. The text around the caret is not looked at, which is why Save
  // checks the whole text once more.
  int start = 0;
  int end = 0;
  GetSel(start, end);
  return (start + 1) % 3 == 0 ? IsBlank(ch) : IsHexDigit(ch);
}

CTxnInitBuffersDlg::CTxnInitBuffersDlg(CGADocument& document, CWnd* parent)
    : CEditorDialog(kTemplate, 5310, parent), m_document(document) {
  for (const UINT radio : {kScratch, kGlobal}) HandleNotification(BN_CLICKED, radio, [this] { OnSelectionChange(); });
  for (const UINT number : {kScratchNumber, kGlobalNumber}) {
    HandleNotification(EN_CHANGE, number, [this] {
      if (!m_showing) OnSelectionChange();
    });
  }
  // Changing the mode only renders m_data again; nothing is reloaded, so unsaved edits survive the
  // switch.
  for (const UINT mode : {kHex, kAscii}) HandleNotification(BN_CLICKED, mode, [this] { Show(); });
  HandleNotification(EN_CHANGE, kData, [this] {
    if (!m_showing) OnDataChange();
  });
  HandleNotification(LBN_DBLCLK, kCharacters, [this] { InsertCharacter(); });
  HandleCommand(kSave, [this] { Save(); });
}

BOOL CTxnInitBuffersDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Setting the numbers below raises EN_CHANGE; the flag keeps that from reaching
  // OnSelectionChange before the first buffer is loaded.
  m_showing = true;
  m_scratchNumber.SubclassDlgItem(kScratchNumber, this);
  m_globalNumber.SubclassDlgItem(kGlobalNumber, this);
  m_scratchNumber.LimitText(3);
  m_globalNumber.LimitText(3);
  m_edit.SubclassDlgItem(kData, this);
  for (const UINT spin : {kScratchSpin, kGlobalSpin}) SendDlgItemMessage(spin, UDM_SETRANGE32, 1, kSlots);
  SetDlgItemInt(kScratchNumber, 1, FALSE);
  SetDlgItemInt(kGlobalNumber, 1, FALSE);
  CheckRadioButton(kScratch, kGlobal, kScratch);
  CheckRadioButton(kHex, kAscii, kHex);
  auto& characters = *static_cast<CListBox*>(GetDlgItem(kCharacters));
  AddCharacterTexts(characters);
  m_showing = false;
  Load();
  Show();
  Enable();
  return TRUE;
}

// Fills the selection even when it returns false, so callers must test the result before using the
// number. Empty text, 0 and 257 are all refused.
bool CTxnInitBuffersDlg::ReadSelection(Selection& selection) const {
  selection.global = IsDlgButtonChecked(kGlobal) != 0;
  BOOL number = FALSE;
  const UINT value = GetDlgItemInt(selection.global ? kGlobalNumber : kScratchNumber, &number, FALSE);
  selection.number = static_cast<int>(value);
  return number && value >= 1 && value <= static_cast<UINT>(kSlots);
}

void CTxnInitBuffersDlg::OnSelectionChange() {
  Selection next;
  const bool valid = ReadSelection(next);
  Enable();
  // An unfinished or out-of-range number leaves the former buffer on show, with its edits intact.
  if (!valid || next == m_selection) return;
  // m_selection still names the former buffer here, so Save writes to the right slot. Answering No
  // drops the edits, because Load then overwrites m_data.
  if (m_edit.GetModify()) {
    if (AfxMessageBox(strings::kSaveBuffer, MB_YESNO | MB_ICONQUESTION) == IDYES && !Save()) return;
    m_edit.SetModify(FALSE);
  }
  m_selection = next;
  Load();
  Show();
}

void CTxnInitBuffersDlg::Enable() {
  const BOOL scratch = IsDlgButtonChecked(kScratch) != 0 ? TRUE : FALSE;
  GetDlgItem(kScratchNumber)->EnableWindow(scratch);
  GetDlgItem(kScratchSpin)->EnableWindow(scratch);
  GetDlgItem(kGlobalNumber)->EnableWindow(!scratch);
  GetDlgItem(kGlobalSpin)->EnableWindow(!scratch);
}

void CTxnInitBuffersDlg::Load() {
  // Buffers are numbered from 1 on screen but from 0 in storage: buffer 256 is slot 255.
  const std::size_t slot = static_cast<std::size_t>(m_selection.number - 1);
  const BYTE* data = nullptr;
  std::size_t size = 0;
  if (m_selection.global) {
    txn::SlotBuffers& buffers = m_document.Globals().Buffers();
    data = buffers.GetStartupData(slot);
    size = buffers.GetStartupSize(slot);
  } else {
    data = m_document.GetDeviceProfile().GetStartupBufferData(slot);
    size = m_document.GetDeviceProfile().GetStartupBufferSize(slot);
  }
  // A buffer without data gives an empty range, so no arithmetic is done on a null pointer.
  m_data.assign(data, data != nullptr ? data + size : data);
  m_edit.SetModify(FALSE);
}

void CTxnInitBuffersDlg::Show() {
  const bool hex = Hex();
  m_edit.SetHex(hex);
  CString text;
  bool editable = true;
  if (hex) {
    for (std::size_t i = 0; i < m_data.size(); ++i) text.AppendFormat(i == 0 ? u"%02X" : u" %02X", m_data[i]);
    m_edit.LimitText(kMaxHexChars);
  } else {
    for (const BYTE byte : m_data) {
      // One byte outside 32..126 is enough to replace the whole text by a notice and disable the
      // edit. m_data keeps the real bytes, so they can still be saved or shown in hex.
      if (byte < 32 || byte > 126) editable = false;
      text += static_cast<WCHAR>(byte);
    }
    if (!editable) text.LoadString(strings::kNotAscii);
    m_edit.LimitText(static_cast<int>(txn::kMaxBufferBytes));
  }
  // Setting the text of an edit control clears its modify flag, so the flag is carried across;
  // otherwise a mode switch would hide unsaved changes.
  const BOOL modified = m_edit.GetModify();
  m_showing = true;
  m_edit.SetWindowText(text);
  m_showing = false;
  m_edit.SetModify(modified);
  m_edit.EnableWindow(editable ? TRUE : FALSE);
}

void CTxnInitBuffersDlg::OnDataChange() {
  // A disabled edit holds the notice, which must not be parsed as data.
  if (!m_edit.IsWindowEnabled()) return;
  CString text;
  m_edit.GetWindowText(text);
  if (Hex()) {
    // In the middle of a group, m_data keeps the last complete state: after "41 42", deleting the
    // 2 leaves both bytes in place until the group is whole again or removed.
    if (!text.IsEmpty() && (text.GetLength() + 1) % 3 != 0) return;
    text.MakeUpper();
    std::vector<BYTE> data;
    // Takes two digits and skips the separator: "41 4A" gives 0x41 and then 4 << 4 | 10 = 0x4A.
    // Nibble relies on the upper-casing above.
    for (int i = 0; i + 1 < text.GetLength(); i += 3)
      data.push_back(static_cast<BYTE>(Nibble(text[i]) << 4 | Nibble(text[i + 1])));
    m_data = std::move(data);
  } else {
    m_data.clear();
    for (int i = 0; i < text.GetLength(); ++i) m_data.push_back(static_cast<BYTE>(text[i] & 0xFF));
  }
}

void CTxnInitBuffersDlg::InsertCharacter() {
  // The row index in the character list is itself the byte value that gets inserted.
  const int character = static_cast<CListBox*>(GetDlgItem(kCharacters))->GetCurSel();
  if (character < 0 || !m_edit.IsWindowEnabled()) return;
  if (m_data.size() >= txn::kMaxBufferBytes) {
    MessageBeep(MB_OK);
    return;
  }
  int start = 0;
  int end = 0;
  m_edit.GetSel(start, end);
  const bool hex = Hex();
  // Turns the caret into a byte index. In "41 42", carets 0 and 1 insert before the first byte, 2
  // to 4 between the two, and 5 after the second.
  std::size_t at =
      hex ? (start < 2 ? 0 : static_cast<std::size_t>((start - 2) / 3 + 1)) : static_cast<std::size_t>(start);
  at = std::min(at, m_data.size());
  m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(at), static_cast<BYTE>(character));
  Show();
  const int caret = start + (hex ? 3 : 1);
  m_edit.SetSel(caret, caret);
  // Must follow Show, which puts back the flag's earlier value; without it, switching buffers
  // would not offer to save the inserted byte.
  m_edit.SetModify(TRUE);
}

bool CTxnInitBuffersDlg::Save() {
  // m_data lags behind an incomplete hex text, so the text itself is checked; otherwise older
  // bytes would be stored without notice.
  if (Hex()) {
    CString text;
    m_edit.GetWindowText(text);
    if (!IsWellFormedHex(text)) {
      AfxMessageBox(strings::kHexMalformed, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  const std::size_t slot = static_cast<std::size_t>(m_selection.number - 1);
  if (m_selection.global) {
    txn::SlotBuffers& buffers = m_document.Globals().Buffers();
    // An empty buffer is cleared; otherwise the start-up and the current contents are both set to
    // the same bytes.
    if (m_data.empty()) {
      buffers.Clear(slot);
    } else {
      buffers.SetStartup(m_data.data(), m_data.size(), slot);
      buffers.SetWorking(m_data.data(), m_data.size(), slot);
    }
  } else {
    txn::CTxnDeviceProfile& profile = m_document.GetDeviceProfile();
    if (m_data.empty()) {
      profile.ClearBuffer(slot);
    } else {
      profile.SetStartupBuffer(m_data.data(), m_data.size(), slot);
      profile.SetScratchBuffer(m_data.data(), m_data.size(), slot);
    }
  }
  m_document.SetModified(true);
  m_edit.SetModify(FALSE);
  return true;
}

void CTxnInitBuffersDlg::OnOK() {
  // The number on screen must be valid even though Save writes to m_selection. A failed Save keeps
  // the dialog open.
  const bool global = IsDlgButtonChecked(kGlobal) != 0;
  if (!ReadNumber(*this, global ? kGlobalNumber : kScratchNumber, 1, kSlots)) return;
  if (Save()) EndDialog(IDOK);
}

}  // namespace nx::txnedit
