/*
 * Opens the property dialog that fits a data format's code and edits the format's numbered options
 * and byte length in place. OpenFormatProperties first writes defaults into options still at -1,
 * then picks one of four dialog classes by code. Each class loads its controls from the format in
 * OnInitDialog and writes them back in OnOK, after such checks as it has. The string layouts share
 * one class and one control template, steered by a row of kStringDialogs. The dynamic format's
 * dialog also opens the editor of the shared format table.
 */
#include "tools/txnedit/dialogs/objects/format_properties.h"

#include <array>
#include <optional>

#include "platform/ui/controls.h"
#include "platform/ui/numeric_edit.h"
#include "tools/txnedit/dialogs/objects/dialog_controls.h"
#include "tools/txnedit/dialogs/objects/dialog_numbers.h"
#include "tools/txnedit/dialogs/objects/format_table_dialog.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"
#include "tools/txnedit/editor/character_combo.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/editor/editor_help.h"

namespace nx::txnedit {
namespace {

using namespace controls;
using txn::CTxnDataFormat;

// Control IDs shared by the format dialogs.
enum : UINT {
  // The IDs 1097 to 1099 just below are taken by labels that the dialogs hide or retext.
  kFixed = 1100,
  kLength = 1101,
  kPad = 1102,
  kParse = 1103,
  kDelimiter = 1104,
  kFromEnd = 1105,
  kPrecision = 1106,
  kComma = 1107,
  kStartBit = 1108,
  kStartBitSpin = 1109,
  kBits = 1110,
  kBitsSpin = 1111,
  kRawFormat = 1112,
  kDigits = 1113,
  kEditTable = 1114,
  // CheckRadioButton in the date dialog works on the range kBinary to kAsciiHex, so these three
  // have to stay consecutive, with kBinary first and kAsciiHex last.
  kBinary = 1115,
  kAscii = 1116,
  kAsciiHex = 1117,
  kAmPm = 1118,
  kDateDelimited = 1119,
  kDateDelimiter = 1120,
  kTimeDelimited = 1121,
  kTimeDelimiter = 1122,
  kSeparated = 1123,
  kSeparator = 1124,
};

// The option numbers of the string layout; ASCII Real and its packed form number them apart.
struct StringOptions {
  // Each field is the number passed to GetOption and SetOption for that setting. A -1 marks a
  // setting the format lacks; it is tested for delimiter, precision and comma, so pad, fixed and
  // fromEnd need real numbers.
  int pad = 0;
  int fixed = 1;
  int fromEnd = 2;
  int delimiter = 3;  // -1: none
  int precision = -1;
  int comma = -1;
};

// How the string layout differs by dialog.
struct StringDialog {
  // Ties the row to its entries in kTemplates and in kContexts of HelpContextOf; a new row needs
  // both.
  UINT templateId;
  DWORD code;
  // The combo index is what gets stored as the pad option, so the order here is the option's
  // value, 0 to 2. A null may stand only after the last text, since a skipped entry in between
  // would shift the indexes behind it.
  std::array<const char16_t*, 3> pads;  // null: fewer entries
  // What the user counts in: a character is two bytes, and four packed characters fill three
  // bytes. ShownLength and StoredLength convert.
  enum class Unit { kBytes, kCharacters, kPacked } unit = Unit::kBytes;
  DWORD least = 1;
  UINT evenText = 0;  // the text of an odd length; 0: any length
  StringOptions options{};
  const char16_t* delimiterLabel = u"&Delimiter:";
};

constexpr std::array<const char16_t*, 3> kBytePads{u"Spaces (0x20)", u"Zeros (0x30)", u"NULL characters (0x00)"};
constexpr std::array<const char16_t*, 3> kPackedPads{u"Spaces (0x20)", u"Zeros (0x30)", nullptr};
// Fields in order: pad, fixed, fromEnd, delimiter, precision, comma. The real format keeps its
// precision in option 1, which moves fixed to 2, fromEnd to 3 and delimiter to 4.
constexpr StringOptions kRealOptions{0, 2, 3, 4, 1, 5};
constexpr StringOptions kPackedOptions{0, 1, 2, -1};
constexpr StringOptions kPackedRealOptions{0, 2, 3, -1, 1, 4};

// Fields left out at the end of a row take the defaults of StringDialog, so the first row means
// bytes, a least length of 1, no rule on odd lengths, and options 0 to 3.
const StringDialog kStringDialogs[] = {
    {201, 20, kBytePads},
    {202, 21, kBytePads, StringDialog::Unit::kBytes, 1, 0, kRealOptions},
    {204, 22, kBytePads},
    {228, 51, kBytePads},
    {225,
     36,
     {u"Spaces (0x32 0x30)", u"Zeros (0x30 0x30)", u"NULL characters (0x00 0x00)"},
     StringDialog::Unit::kBytes,
     1,
     strings::kHexStringOdd,
     {},
     u"&Delimiter (as ASCII character):"},
    {235,
     59,
     {u"Spaces (0x00 0x20)", u"Zeros (0x00 0x30)", u"Null Characters (0x00 0x00)"},
     StringDialog::Unit::kBytes,
     2,
     strings::kAlternatingOdd},
    {257,
     65,
     {nullptr, nullptr, nullptr},
     StringDialog::Unit::kBytes,
     1,
     strings::kNibblesOdd,
     {},
     u"&Delimiter (as ASCII character):"},
    {254,
     60,
     {u"Spaces (0x00 0x20)", u"Zeros (0x00 0x30)", u"Null Characters (0x00 0x00)"},
     StringDialog::Unit::kCharacters},
    {255,
     61,
     {u"Spaces (0x20 0x00)", u"Zeros (0x30 0x00)", u"Null Characters(0x00 0x00)"},
     StringDialog::Unit::kCharacters},
    {260, 67, kPackedPads, StringDialog::Unit::kPacked, 4, strings::kNotFourFold, kPackedOptions},
    {261, 66, kPackedPads, StringDialog::Unit::kPacked, 4, strings::kNotFourFold, kPackedOptions},
    {262, 68, kPackedPads, StringDialog::Unit::kPacked, 4, strings::kNotFourFold, kPackedRealOptions},
};

// The pointer leads into the static table, so CStringFormatDlg may keep a reference to the row;
// null means the code has no string layout.
const StringDialog* StringDialogOf(DWORD code) {
  for (const StringDialog& dialog : kStringDialogs) {
    if (dialog.code == code) return &dialog;
  }
  return nullptr;
}

// One template for the string layout; the dialogs hide what they do not have.
constexpr std::array kStringControls{
    Check(kFixed, u"&Fixed length", {10, 10, 200, 28}),
    Label(u"String &length:", {10, 40, 120, 58}),
    Edit(kLength, {130, 36, 200, 58}),
    Label(u"&Pad type:", {10, 72, 120, 90}),
    DropList(kPad, {130, 68, 330, 200}),
    Check(kParse, u"Parse to &next delimiter if present", {10, 104, 330, 122}),
    Label(u"&Delimiter:", {10, 136, 120, 154}, 1099),
    DropList(kDelimiter, {130, 132, 330, 400}),
    Label(u"Read &up to:", {10, 168, 120, 186}),
    Edit(kFromEnd, {130, 164, 170, 186}),
    Label(u"bytes from frame end.", {176, 168, 330, 186}),
    Label(u"&Precision:", {10, 200, 120, 218}, 1098),
    Edit(kPrecision, {130, 196, 200, 218}),
    Check(kComma, u"Use decimal &comma in place of decimal point", {10, 228, 330, 246}),
    Ok(160, 260),
    Cancel(250, 260),
    Help(10, 260),
};

constexpr std::array kMultiBitControls{
    Label(u"Raw data &format:", {10, 14, 130, 32}, 1097),
    DropList(kRawFormat, {140, 10, 430, 200}),
    Label(u"&Start bit:", {10, 46, 130, 64}),
    Edit(kStartBit, {140, 42, 190, 64}),
    Spin(kStartBitSpin, {190, 42, 206, 64}),
    Label(u"&Number of bits:", {10, 78, 130, 96}),
    Edit(kBits, {140, 74, 190, 96}),
    Spin(kBitsSpin, {190, 74, 206, 96}),
    Ok(260, 112),
    Cancel(350, 112),
    Help(10, 112),
};

constexpr std::array kDynamicControls{
    Label(u"&Digits right of decimal to write:", {10, 14, 230, 32}),
    Edit(kDigits, {240, 10, 290, 32}),
    Button(kEditTable, u"&Edit Format Table", {10, 46, 170, 70}),
    Ok(120, 86),
    Cancel(210, 86),
    Help(10, 86),
};

constexpr std::array kDateControls{
    Radio(kBinary, u"&Binary Data", {10, 10, 150, 28}, true),
    Radio(kAscii, u"A&SCII Data", {160, 10, 300, 28}),
    Radio(kAsciiHex, u"AS&CII Hex Data", {310, 10, 450, 28}),
    Check(kAmPm, u"Follows by AM/PM?", {10, 40, 250, 58}),
    Check(kDateDelimited, u"Date Delimited", {10, 72, 170, 90}),
    Label(u"Date Delimiter:", {180, 72, 290, 90}),
    DropList(kDateDelimiter, {300, 68, 450, 300}),
    Check(kTimeDelimited, u"Time Delimited", {10, 104, 170, 122}),
    Label(u"Time Delimiter:", {180, 104, 290, 122}),
    DropList(kTimeDelimiter, {300, 100, 450, 300}),
    Check(kSeparated, u"Use seperating delimiter", {10, 136, 170, 154}),
    Label(u"Seperating Delimiter:", {180, 136, 290, 154}),
    DropList(kSeparator, {300, 132, 450, 300}),
    Ok(280, 170),
    Cancel(370, 170),
    Help(10, 170),
};

constexpr std::array<nx::ui::DialogTemplate, 16> kTemplates{{
    {201, u"ASCII Integer format properties", {340, 294}, kStringControls},
    {202, u"ASCII Real format properties", {340, 294}, kStringControls},
    {204, u"ASCII String format properties", {340, 294}, kStringControls},
    {225, u"ASCII Hex String format properties", {340, 294}, kStringControls},
    {228, u"ASCII Hex Integer format properties", {340, 294}, kStringControls},
    {235, u"Alternating Byte ASCII String format properties", {340, 294}, kStringControls},
    {254, u"Unicode String format properties", {340, 294}, kStringControls},
    {255, u"Unicode String (Lo Hi Byte order) format properties", {340, 294}, kStringControls},
    {257, u"ASCII Hex String From Nibbles format properties", {340, 294}, kStringControls},
    {260, u"ASCII Integer (packed 6-bit) format properties", {340, 294}, kStringControls},
    {261, u"ASCII String (packed 6-bit) format properties", {340, 294}, kStringControls},
    {262, u"ASCII Real (packed 6-bit) format properties", {340, 294}, kStringControls},
    {211, u"Multi-Bit Integer format properties", {440, 146}, kMultiBitControls},
    {220, u"ASCII Multi-Bit Integer format properties", {440, 146}, kMultiBitControls},
    {221, u"Dynamic ASCII Format properties", {300, 120}, kDynamicControls},
    {248, u"Date Format properties", {460, 204}, kDateControls},
}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The help topic of a format dialog's template.
UINT HelpContextOf(UINT templateId) {
  constexpr std::pair<UINT, UINT> kContexts[] = {
      {201, 5301}, {202, 5302}, {204, 5303}, {211, 5304}, {220, 5306}, {221, 5305}, {225, 5307}, {228, 5308},
      {235, 5309}, {248, 5312}, {254, 5313}, {255, 5314}, {257, 5315}, {260, 5330}, {261, 5329}, {262, 5331}};
  for (const auto& [id, context] : kContexts) {
    if (id == templateId) return context;
  }
  return 0;
}

// One dialog for the formats in kStringDialogs. m_kind says which controls exist, in which unit
// the length is shown and under which option number each setting lies.
class CStringFormatDlg final : public CEditorDialog {
 public:
  CStringFormatDlg(const StringDialog& kind, CTxnDataFormat& format, CWnd* parent)
      : CEditorDialog(kind.templateId, HelpContextOf(kind.templateId), parent), m_kind(kind), m_format(format) {
    for (const UINT box : {kFixed, kParse}) HandleNotification(BN_CLICKED, box, [this] { Enable(); });
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    const StringOptions& o = m_kind.options;
    const bool packed = m_kind.unit == StringDialog::Unit::kPacked;
    const bool real = o.precision >= 0;
    m_length.SubclassDlgItem(kLength, this);
    m_length.LimitText(4);
    m_fromEnd.SubclassDlgItem(kFromEnd, this);
    m_fromEnd.LimitText(2);
    CheckDlgButton(kFixed, m_format.GetOption(o.fixed) != 0 ? 1 : 0);
    SetDlgItemInt(kLength, ShownLength(), FALSE);
    auto& pads = *static_cast<CComboBox*>(GetDlgItem(kPad));
    for (const char16_t* pad : m_kind.pads) {
      if (pad != nullptr) pads.AddString(pad);
    }
    pads.SetCurSel(static_cast<int>(std::max<LONG>(m_format.GetOption(o.pad), 0)));
    SetDlgItemText(1099, m_kind.delimiterLabel);
    if (o.delimiter >= 0) {
      m_delimiter.Attach(*this, kDelimiter);
      const LONG delimiter = m_format.GetOption(o.delimiter);
      CheckDlgButton(kParse, delimiter != txn::kNoDelimiter ? 1 : 0);
      // Without a delimiter the combo is set to character 0 and the cleared parse box carries the
      // meaning; OnOK then writes kNoDelimiter back whatever the combo holds.
      m_delimiter.SetValue(delimiter == txn::kNoDelimiter ? 0 : static_cast<int>(delimiter));
    }
    SetDlgItemInt(kFromEnd, static_cast<UINT>(std::max<LONG>(m_format.GetOption(o.fromEnd), 0)), FALSE);
    if (real) {
      SetDlgItemInt(kPrecision, static_cast<UINT>(std::max<LONG>(m_format.GetOption(o.precision), 0)), FALSE);
      CheckDlgButton(kComma, m_format.GetOption(o.comma) == 1 ? 1 : 0);
    }
    // What this dialog does not have stays out of sight.
    for (const UINT id : {static_cast<UINT>(kParse), static_cast<UINT>(kDelimiter), 1099u})
      GetDlgItem(id)->ShowWindow(o.delimiter >= 0 ? SW_SHOW : SW_HIDE);
    for (const UINT id : {static_cast<UINT>(kPrecision), static_cast<UINT>(kComma), 1098u})
      GetDlgItem(id)->ShowWindow(real ? SW_SHOW : SW_HIDE);
    // Code 65 has no pad texts: its empty list is hidden, and the count of 0 later tells OnOK to
    // leave the pad option alone.
    if (pads.GetCount() == 0) pads.ShowWindow(SW_HIDE);
    // Must be set before Enable, which keeps the pad list usable for packed formats even when the
    // length is not fixed.
    m_packed = packed;
    Enable();
    return TRUE;
  }

  // All numbers are read and checked before the first SetOption, so a refused value leaves the
  // format as it was and the dialog open. The length is checked even when the fixed box is clear.
  void OnOK() override {
    const StringOptions& o = m_kind.options;
    const std::optional<int> length = ReadNumber(*this, kLength, static_cast<int>(m_kind.least), 8192);
    if (!length) return;
    // Packed lengths must fill whole groups of four characters: 8 becomes 6 bytes, while 6 would
    // come to 4.5. The other rows with a text need an even number, so 7 is refused there.
    if (m_kind.evenText != 0 && *length % (m_kind.unit == StringDialog::Unit::kPacked ? 4 : 2) != 0) {
      AfxMessageBox(m_kind.evenText, MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(&m_length);
      return;
    }
    const std::optional<int> fromEnd = ReadNumber(*this, kFromEnd, 0, 8192);
    if (!fromEnd) return;
    std::optional<int> precision;
    if (o.precision >= 0 && !(precision = ReadNumber(*this, kPrecision, 0, 999))) return;
    if (o.comma >= 0) m_format.SetOption(o.comma, IsDlgButtonChecked(kComma) != 0 ? 1 : 0);
    m_format.SetOption(o.fixed, IsDlgButtonChecked(kFixed) != 0 ? 1 : 0);
    m_format.SetDataLength(StoredLength(static_cast<DWORD>(*length)));
    // An empty list has no selected index, and the CB_ERR it returns must not be stored as a pad
    // option.
    if (static_cast<CComboBox*>(GetDlgItem(kPad))->GetCount() > 0)
      m_format.SetOption(o.pad, static_cast<CComboBox*>(GetDlgItem(kPad))->GetCurSel());
    if (precision) m_format.SetOption(o.precision, *precision);
    if (o.delimiter >= 0) {
      const int delimiter = m_delimiter.GetValue();
      m_format.SetOption(o.delimiter, IsDlgButtonChecked(kParse) != 0 ? delimiter : txn::kNoDelimiter);
    }
    m_format.SetOption(o.fromEnd, *fromEnd);
    EndDialog(IDOK);
  }

 private:
  // Turns the stored byte count into the dialog's unit: 10 bytes show as 5 two-byte characters, 6
  // bytes as 6 * 4 / 3 = 8 packed characters. Multiplying before dividing keeps whole groups
  // exact.
  UINT ShownLength() const {
    const DWORD length = m_format.GetDataLength();
    switch (m_kind.unit) {
      case StringDialog::Unit::kCharacters:
        return length / 2;
      case StringDialog::Unit::kPacked:
        return length * 4 / 3;
      default:
        return length;
    }
  }
  // Inverse of ShownLength for the lengths OnOK lets through: 8 packed characters give 8 * 3 / 4 =
  // 6 bytes, and since the count is a multiple of four, the division leaves no remainder.
  DWORD StoredLength(DWORD shown) const {
    switch (m_kind.unit) {
      case StringDialog::Unit::kCharacters:
        return shown * 2;
      case StringDialog::Unit::kPacked:
        return shown * 3 / 4;
      default:
        return shown;
    }
  }
  // Fixed length and parsing exclude each other: a fixed format uses the length and the pad, a
  // free one the frame end and the parse box. The delimiter list also needs the parse box checked.
  // Greyed controls keep their values, and OnOK still stores them.
  void Enable() {
    const BOOL fixed = IsDlgButtonChecked(kFixed) != 0 ? TRUE : FALSE;
    GetDlgItem(kLength)->EnableWindow(fixed);
    GetDlgItem(kPad)->EnableWindow(fixed || m_packed ? TRUE : FALSE);
    GetDlgItem(kParse)->EnableWindow(!fixed);
    GetDlgItem(kFromEnd)->EnableWindow(!fixed);
    GetDlgItem(kDelimiter)->EnableWindow(!fixed && IsDlgButtonChecked(kParse) != 0 ? TRUE : FALSE);
  }

  const StringDialog& m_kind;
  CTxnDataFormat& m_format;
  CNumericEdit m_length;
  CTxnCharacterCombo m_delimiter;
  CNumericEdit m_fromEnd;
  bool m_packed = false;
};

// Multi-Bit Integer (211) picks its raw format, which sets the bit width; ASCII Multi-Bit
// Integer (220) is eight bits wide.
class CMultiBitFormatDlg final : public CEditorDialog {
 public:
  CMultiBitFormatDlg(UINT templateId, CTxnDataFormat& format, CWnd* parent)
      : CEditorDialog(templateId, HelpContextOf(templateId), parent), m_format(format) {
    HandleNotification(CBN_SELCHANGE, kRawFormat, [this] { ApplyWidth(); });
  }

  // A code added to the list in OnInitDialog needs its width here as well, or it is treated as 8
  // bits wide.
  static int WidthOf(DWORD raw) {
    if (raw == 1 || raw == 2) return 16;
    if (raw == 3 || raw == 4 || raw == 5 || raw == 39) return 32;
    return 8;
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemInt(kStartBit, static_cast<UINT>(std::max<LONG>(m_format.GetOption(0), 0)), FALSE);
    SetDlgItemInt(kBits, static_cast<UINT>(std::max<LONG>(m_format.GetOption(1), 1)), FALSE);
    auto& raw = *static_cast<CComboBox*>(GetDlgItem(kRawFormat));
    const bool withRaw = GetTemplateId() == 211;
    for (const UINT id : {static_cast<UINT>(kRawFormat), 1097u})
      GetDlgItem(id)->ShowWindow(withRaw ? SW_SHOW : SW_HIDE);
    if (withRaw) {
      for (const DWORD code : {0u, 1u, 2u, 3u, 4u, 5u, 39u}) {
        const int index = raw.AddString(GetFormatName(code));
        // The format code travels as item data, because index and code part ways: code 39 sits
        // right behind code 5. RawCode reads it back.
        raw.SetItemData(index, code);
        if (static_cast<LONG>(code) == m_format.GetOption(2)) raw.SetCurSel(index);
      }
      if (raw.GetCurSel() < 0) raw.SetCurSel(0);
    }
    ApplyWidth();
    return TRUE;
  }

  void OnOK() override {
    const int width = Width();
    const std::optional<int> start = ReadNumber(*this, kStartBit, 0, width - 1);
    if (!start) return;
    const std::optional<int> bits = ReadNumber(*this, kBits, 1, width);
    if (!bits) return;
    // The last bit is start + bits - 1. With 16 bits, start 12 and 4 bits end at bit 15 and pass;
    // 5 bits would end at 16 and are refused, though each number is in range by itself.
    if (*start + *bits - 1 > width - 1) {
      AfxMessageBox(strings::kLastBitTooHigh, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    m_format.SetOption(0, *start);
    m_format.SetOption(1, *bits);
    if (GetTemplateId() == 211) {
      const DWORD raw = RawCode();
      m_format.SetOption(2, static_cast<LONG>(raw));
      // The raw width in bytes: 1, 2 or 4. Dialog 220 leaves the data length untouched.
      m_format.SetDataLength(width / 8);
    }
    EndDialog(IDOK);
  }

 private:
  DWORD RawCode() const {
    auto& raw = *static_cast<CComboBox*>(GetDlgItem(kRawFormat));
    const int index = raw.GetCurSel();
    return index >= 0 ? static_cast<DWORD>(raw.GetItemData(index)) : 0;
  }
  int Width() const { return GetTemplateId() == 211 ? WidthOf(RawCode()) : 8; }
  // The bit width of the raw format cuts the start bit and the number of bits and the spins.
  void ApplyWidth() {
    const int width = Width();
    const UINT start = GetDlgItemInt(kStartBit, nullptr, FALSE);
    const UINT bits = GetDlgItemInt(kBits, nullptr, FALSE);
    // Each value is cut by itself: going from 32 to 8 bits, start 20 becomes 7 and 12 bits become
    // 8. Together they may still pass the last bit, which OnOK catches. An empty edit reads as 0.
    SetDlgItemInt(kStartBit, std::min<UINT>(start, static_cast<UINT>(width - 1)), FALSE);
    SetDlgItemInt(kBits, std::min<UINT>(bits, static_cast<UINT>(width)), FALSE);
    SendDlgItemMessage(kStartBitSpin, UDM_SETRANGE32, 0, width - 1);
    SendDlgItemMessage(kBitsSpin, UDM_SETRANGE32, 1, width);
    const int digits = GetTemplateId() == 211 ? 2 : 1;
    SendDlgItemMessage(kStartBit, EM_LIMITTEXT, static_cast<WPARAM>(digits), 0);
    SendDlgItemMessage(kBits, EM_LIMITTEXT, static_cast<WPARAM>(digits), 0);
  }

  CTxnDataFormat& m_format;
};

// Edits option 1, the digits right of the decimal, and gives access to the shared format table.
// The table dialog writes to the table on its own OK, so cancelling this dialog does not take
// those changes back.
class CDynamicAsciiFormatDlg final : public CEditorDialog {
 public:
  CDynamicAsciiFormatDlg(CTxnDataFormat& format, txn::CTxnFormatTable& table, CWnd* parent)
      : CEditorDialog(221, HelpContextOf(221), parent), m_format(format), m_table(table) {
    HandleCommand(kEditTable, [this] { CTxnFormatTableDlg(m_table, this).DoModal(); });
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_digits.SubclassDlgItem(kDigits, this);
    m_digits.LimitText(2);
    SetDlgItemInt(kDigits, static_cast<UINT>(std::max<LONG>(m_format.GetOption(1), 0)), FALSE);
    return TRUE;
  }
  void OnOK() override {
    const UINT digits = GetDlgItemInt(kDigits, nullptr, FALSE);
    // Compared with the table as it is now, including edits just made through the button: with 6
    // data characters, 6 digits pass and 7 are refused. An empty edit reads as 0.
    if (digits > m_table.GetDataCharacterCount()) {
      AfxMessageBox(strings::kTooManyDigits, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    m_format.SetOption(1, static_cast<LONG>(digits));
    EndDialog(IDOK);
  }

 private:
  CTxnDataFormat& m_format;
  txn::CTxnFormatTable& m_table;
  CNumericEdit m_digits;
};

// Handles codes 53 to 58. Enable greys the parts a code lacks. OnOK has no input to refuse, so it
// stores and closes at once.
class CDateFormatDlg final : public CEditorDialog {
 public:
  CDateFormatDlg(CTxnDataFormat& format, CWnd* parent)
      : CEditorDialog(248, HelpContextOf(248), parent), m_format(format) {
    for (const UINT id : {kBinary, kAscii, kAsciiHex, kAmPm, kDateDelimited, kTimeDelimited, kSeparated}) {
      HandleNotification(BN_CLICKED, id, [this] {
        Enable();
        // The new length waits in m_length until OnOK. Choosing another delimiter character does
        // not pass through here, as ComputedLength looks at the boxes and not at the characters.
        m_length = ComputedLength();
      });
    }
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Until a box is clicked the stored length stands, so opening the dialog and pressing OK keeps
    // it.
    m_length = m_format.GetDataLength();
    const LONG coding = std::max<LONG>(m_format.GetOption(0), 0);
    CheckRadioButton(kBinary, kAsciiHex, coding == 1 ? kAscii : coding == 2 ? kAsciiHex : kBinary);
    CheckDlgButton(kAmPm, m_format.GetOption(1) == 1 ? 1 : 0);
    for (std::size_t i = 0; i < Delimiters().size(); ++i) {
      const Delimiter delimiter = Delimiters()[i];
      m_delimiters[i].Attach(*this, delimiter.box);
      const LONG value = m_format.GetOption(delimiter.option);
      CheckDlgButton(delimiter.check, value != txn::kNoDelimiter ? 1 : 0);
      m_delimiters[i].SetValue(value == txn::kNoDelimiter ? 0 : static_cast<int>(value));
    }
    Enable();
    return TRUE;
  }

  void OnOK() override {
    m_format.SetOption(0, IsDlgButtonChecked(kAscii) != 0 ? 1 : IsDlgButtonChecked(kAsciiHex) != 0 ? 2 : 0);
    m_format.SetOption(1, IsDlgButtonChecked(kAmPm) != 0 ? 1 : 0);
    m_format.SetDataLength(m_length);
    for (std::size_t i = 0; i < Delimiters().size(); ++i) {
      const Delimiter delimiter = Delimiters()[i];
      m_format.SetOption(delimiter.option,
                         IsDlgButtonChecked(delimiter.check) != 0 ? m_delimiters[i].GetValue() : txn::kNoDelimiter);
    }
    EndDialog(IDOK);
  }

 private:
  struct Delimiter {
    UINT check;
    UINT box;
    int option;
  };
  static constexpr std::array<Delimiter, 3> Delimiters() {
    return {{{kDateDelimited, kDateDelimiter, 2}, {kTimeDelimited, kTimeDelimiter, 3}, {kSeparated, kSeparator, 4}}};
  }
  bool Checked(UINT id) const { return IsDlgButtonChecked(id) != 0; }

  void Enable() {
    const DWORD code = m_format.GetFormat();
    // Code 57 has no date part, while 57 and 58 have a time part. A delimiter list also needs its
    // own check box set.
    const bool time = code == 57 || code == 58;
    GetDlgItem(kDateDelimited)->EnableWindow(code != 57 ? TRUE : FALSE);
    GetDlgItem(kDateDelimiter)->EnableWindow(code != 57 && Checked(kDateDelimited) ? TRUE : FALSE);
    for (const UINT id : {kTimeDelimited, kSeparated, kAmPm}) GetDlgItem(id)->EnableWindow(time ? TRUE : FALSE);
    GetDlgItem(kTimeDelimiter)->EnableWindow(time && Checked(kTimeDelimited) ? TRUE : FALSE);
    GetDlgItem(kSeparator)->EnableWindow(time && Checked(kSeparated) ? TRUE : FALSE);
  }

  DWORD ComputedLength() const {
    const DWORD code = m_format.GetFormat();
    // Code 58 starts at 7: with the date and time delimiters and the separator checked and AM/PM
    // clear, that makes 7 + 2 + 2 + 1 = 12, which ASCII doubles to 24 and ASCII hex multiplies by
    // four to 48.
    DWORD length = code == 53 || code == 55 ? 4 : code == 58 ? 7 : 3;
    if (Checked(kDateDelimited) && code != 57) length += 2;
    if (Checked(kTimeDelimited)) length += 2;
    if (Checked(kSeparated) && code == 58) length += 1;
    if (Checked(kAmPm)) length += Checked(kSeparated) ? 3 : 2;
    if (Checked(kAscii)) length *= 2;
    if (Checked(kAsciiHex)) length *= 4;
    return length;
  }

  CTxnDataFormat& m_format;
  std::array<CTxnCharacterCombo, 3> m_delimiters;
  DWORD m_length = 0;
};

// The options still unset get their defaults before the dialog shows them.
void FillDefaults(CTxnDataFormat& format) {
  const DWORD code = format.GetFormat();
  auto fill = [&format](int option, LONG value) {
    // -1 is the mark of an unset option; any other value, 0 included, is kept. The defaults go
    // straight into the format, so they remain there after Cancel too.
    if (format.GetOption(option) == -1) format.SetOption(option, value);
  };
  if (const StringDialog* kind = StringDialogOf(code)) {
    const StringOptions& o = kind->options;
    fill(o.fixed, 1);
    fill(o.pad, code == 65 ? 1 : 0);
    if (o.delimiter >= 0) fill(o.delimiter, txn::kNoDelimiter);
    fill(o.fromEnd, 1);
    if (o.precision >= 0) fill(o.precision, 1);
    if (o.comma >= 0) fill(o.comma, 0);
  } else if (code == 23 || code == 32) {
    fill(0, 0);
    fill(1, 1);
    if (code == 32) fill(2, 0);
  } else if (code == txn::kFormatDynamicTable) {
    fill(0, 0);
    fill(1, 0);
  } else if (code >= 53 && code <= 58) {
    fill(0, 0);
    fill(1, 0);
    // Date delimiter, time delimiter and separator as character codes: slash, colon and space.
    fill(2, 47);
    fill(3, 58);
    fill(4, 32);
  }
}

}  // namespace

// Defaults come first because the dialogs read the options as they open. The codes tested here and
// in FillDefaults are the same set, so a new format needs a branch in both.
INT_PTR OpenFormatProperties(CTxnDataFormat& format, txn::CTxnFormatTable& table, CWnd* parent) {
  const DWORD code = format.GetFormat();
  FillDefaults(format);
  if (const StringDialog* kind = StringDialogOf(code)) return CStringFormatDlg(*kind, format, parent).DoModal();
  if (code == 32) return CMultiBitFormatDlg(211, format, parent).DoModal();
  if (code == 23) return CMultiBitFormatDlg(220, format, parent).DoModal();
  if (code == txn::kFormatDynamicTable) return CDynamicAsciiFormatDlg(format, table, parent).DoModal();
  if (code >= 53 && code <= 58) return CDateFormatDlg(format, parent).DoModal();
  return IDCANCEL;
}

}  // namespace nx::txnedit
