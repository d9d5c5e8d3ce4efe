/*
 * Edits the tags of one table, one after another, without closing the dialog. ShowTag loads a tag
 * into the controls and copies its format to m_format, which the format handlers change; Save
 * writes everything back to the tag. Previous, Next, New, Duplicate and OK all save first and go
 * no further if the name is refused. A new tag belongs to m_new until Save adds it to the table.
 */
#include "tools/txnedit/dialogs/objects/tag_dialog.h"

#include <array>

#include "platform/ui/controls.h"
#include "tools/txnedit/dialogs/objects/dialog_controls.h"
#include "tools/txnedit/dialogs/objects/format_properties.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"
#include "tools/txnedit/dialogs/objects/tag_formats.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/model/memory_records.h"
#include "tools/txnedit/model/model_texts.h"

namespace nx::txnedit {
namespace {

using namespace controls;
using Dialog = CTxnTagDlg;
using txn::CTxnTag;

constexpr int kMaxDescriptionChars = 64;

constexpr std::array kControls{
    Label(u"&Name:", {10, 14, 110, 32}),
    Edit(Dialog::kName, {120, 10, 420, 32}),
    Label(u"&Description:", {10, 46, 110, 64}),
    Edit(Dialog::kDescription, {120, 42, 420, 64}),
    Label(u"Data &type:", {10, 78, 110, 96}),
    DropList(Dialog::kDataType, {120, 74, 260, 250}),
    Label(u"&Format:", {10, 110, 110, 128}),
    DropList(Dialog::kFormat, {120, 106, 420, 350}),
    Button(Dialog::kFormatProperties, u"Format &properties...", {120, 138, 280, 162}),
    Label(u"", {290, 142, 420, 160}, Dialog::kDataLength),
    Label(u"&Client access:", {10, 178, 110, 196}),
    DropList(Dialog::kClientAccess, {120, 174, 260, 250}),
    Button(Dialog::kPrevious, u"Previous", {10, 214, 90, 238}),
    Button(Dialog::kNext, u"Next", {94, 214, 174, 238}),
    Button(Dialog::kNew, u"New", {178, 214, 258, 238}),
    Button(Dialog::kDuplicate, u"Duplicate", {262, 214, 342, 238}),
    Button(Dialog::kDelete, u"Delete", {346, 214, 426, 238}),
    Ok(250, 254),
    Cancel(340, 254),
    Help(10, 254),
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{Dialog::kTemplate, u"Tag properties", {436, 288}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

CComboBox& Box(CWnd& dialog, UINT id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

// The value comes from the item data and not from the row, so list order does not matter. It is 0
// when nothing is selected, which callers cannot tell from a stored 0.
DWORD SelectedData(CWnd& dialog, UINT id) {
  CComboBox& box = Box(dialog, id);
  const int index = box.GetCurSel();
  return index >= 0 ? static_cast<DWORD>(box.GetItemData(index)) : 0;
}

std::unique_ptr<CTxnTag> NewTag(txn::CTxnTagTable& table) {
  auto tag = std::make_unique<CTxnTag>();
  CString name = txn::GetDefaultName(txn::DefaultName::kTag);
  // Only picks a free name; the tag does not enter the table until Save.
  table.MakeUniqueName(name);
  tag->SetName(name);
  return tag;
}

}  // namespace

CTxnTagDlg::CTxnTagDlg(CGADocument& document, CTxnTag* tag, txn::CTxnTagTable& table, CWnd* parent)
    : CEditorDialog(kTemplate, 5103, parent), m_document(document), m_table(table) {
  if (tag == nullptr) {
    m_new = NewTag(table);
    tag = m_new.get();
  }
  m_tag = tag;
  HandleNotification(CBN_SELCHANGE, kDataType, [this] { OnDataType(); });
  HandleNotification(CBN_SELCHANGE, kFormat, [this] { OnFormat(); });
  HandleNotification(CBN_SELCHANGE, kClientAccess, [this] { OnClientAccess(); });
  // The properties work on m_format, so the tag itself is unchanged until Save. The length is
  // shown again however that dialog ended.
  HandleCommand(kFormatProperties, [this] {
    OpenFormatProperties(m_format, m_document.GetDeviceProfile().GetFormatTable(), this);
    ShowLength();
  });
  HandleCommand(kPrevious, [this] { ShowNeighbour(-1); });
  HandleCommand(kNext, [this] { ShowNeighbour(1); });
  HandleCommand(kNew, [this] {
    if (Save()) ShowNewTag();
  });
  HandleCommand(kDuplicate, [this] { Duplicate(); });
  HandleCommand(kDelete, [this] { Delete(); });
}

BOOL CTxnTagDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_name.SubclassDlgItem(kName, this);
  m_name.LimitText(kMaxNameChars);
  SendDlgItemMessage(kDescription, EM_LIMITTEXT, kMaxDescriptionChars, 0);
  CComboBox& types = Box(*this, kDataType);
  // AddString returns the row the text landed in, so each code is attached to its own text
  // whatever the order of the list.
  for (const DWORD type : TagDataTypes()) types.SetItemData(types.AddString(GetDataTypeName(type)), type);
  CComboBox& access = Box(*this, kClientAccess);
  access.AddString(u"Read Only");
  access.AddString(u"Read/Write");
  ShowTag(m_tag);
  return TRUE;
}

void CTxnTagDlg::ShowTag(CTxnTag* tag) {
  m_tag = tag;
  m_format = tag->GetDataFormat();
  m_name.SetWindowText(tag->GetName());
  SetDlgItemText(kDescription, tag->GetDescription());
  CComboBox& types = Box(*this, kDataType);
  const int type = types.FindStringExact(-1, GetDataTypeName(tag->GetDataType()));
  types.SetCurSel(type >= 0 ? type : 0);
  // Needs the data type to be selected already, because the list of formats is built from it.
  FillFormats();
  Box(*this, kClientAccess).SetCurSel(tag->GetClientAccess() != 0 ? 1 : 0);
  UpdateButtons();
}

// The formats of the selected type, the copy's format selected by name (else the first).
void CTxnTagDlg::FillFormats() {
  CComboBox& formats = Box(*this, kFormat);
  formats.ResetContent();
  for (const DWORD code : FormatsOfDataType(SelectedData(*this, kDataType)))
    formats.SetItemData(formats.AddString(GetFormatName(code)), code);
  // If the new type does not offer the current format, the first one is selected, and OnFormat
  // resets m_format to that format's defaults. The direct call is needed because SetCurSel sends
  // no CBN_SELCHANGE.
  const int index = formats.FindStringExact(-1, GetFormatName(m_format.GetFormat()));
  formats.SetCurSel(index >= 0 ? index : 0);
  OnFormat();
}

void CTxnTagDlg::OnDataType() { FillFormats(); }

void CTxnTagDlg::OnFormat() {
  const DWORD code = SelectedData(*this, kFormat);
  // Selecting the format already in use must not reset it, or its options would be lost each time
  // a tag is shown. The row test keeps the 0 of an empty selection from being taken for a format
  // code.
  if (Box(*this, kFormat).GetCurSel() >= 0 && code != m_format.GetFormat()) m_format.SetFormatAndDefaults(code);
  GetDlgItem(kFormatProperties)->EnableWindow(HasFormatProperties(m_format.GetFormat()) ? TRUE : FALSE);
  ShowLength();
}

void CTxnTagDlg::ShowLength() {
  // A dynamic table format has no length of its own: it follows the profile's format table, so 4
  // data characters give 5. It is recomputed on each showing, as the table may have changed.
  if (m_format.GetFormat() == txn::kFormatDynamicTable) {
    m_format.SetDataLength(m_document.GetDeviceProfile().GetFormatTable().GetDataCharacterCount() + 1u);
  }
  SetDlgItemText(kDataLength, DataLengthText(m_format.GetFormat(), m_format.GetDataLength(), m_format.GetOption(1),
                                             m_format.GetOption(2)));
}

// Row 0 is read only, row 1 read/write. The question is asked only if the write transaction has
// commands to lose, and declining it selects read/write again. The tag's own access changes in
// Save.
void CTxnTagDlg::OnClientAccess() {
  if (Box(*this, kClientAccess).GetCurSel() != 0) return;
  txn::CTxnTransaction* write = m_tag->GetTransactions().FindKind(txn::kTxnWrite);
  if (write == nullptr || write->GetCommandCount() == 0) return;
  if (AfxMessageBox(strings::kLoseWrite, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    Box(*this, kClientAccess).SetCurSel(1);
}

void CTxnTagDlg::UpdateButtons() {
  int index = -1;
  // Looks the tag up by its stored name, not by the text being typed. With 3 tags and index 2,
  // Next is off because 3 < 3 fails; a tag outside the table turns off all four buttons.
  if (InTable()) m_table.Find(m_tag->GetName(), &index);
  GetDlgItem(kDuplicate)->EnableWindow(InTable() ? TRUE : FALSE);
  GetDlgItem(kDelete)->EnableWindow(InTable() ? TRUE : FALSE);
  GetDlgItem(kPrevious)->EnableWindow(InTable() && index > 0 ? TRUE : FALSE);
  GetDlgItem(kNext)->EnableWindow(InTable() && index + 1 < m_table.GetCount() ? TRUE : FALSE);
}

bool CTxnTagDlg::Save() {
  CString name;
  m_name.GetWindowText(name);
  // Comes before any setter, so a refused name leaves the tag entirely unchanged.
  if (!AcceptName(name, m_table, m_tag, strings::kTagNameTaken)) {
    GotoDlgCtrl(&m_name);
    return false;
  }
  CString description;
  GetDlgItemText(kDescription, description);
  m_tag->SetName(name);
  m_tag->SetDescription(description);
  m_tag->SetDataType(SelectedData(*this, kDataType));
  m_tag->SetClientAccess(Box(*this, kClientAccess).GetCurSel() == 1 ? 1 : 0);
  m_tag->GetDataFormat() = m_format;
  if (InTable()) {
    m_document.UpdateAllViews(ViewHint::kTagEdited, m_tag);
  } else if (m_table.Add(m_tag) >= 0) {
    // Ownership passes to the table only once Add has succeeded.
    m_new.release();
    m_document.UpdateAllViews(ViewHint::kTagAdded, m_tag);
  }
  m_document.SetModified(true);
  UpdateButtons();
  return true;
}

void CTxnTagDlg::ShowNeighbour(int step) {
  if (!Save()) return;
  int index = -1;
  // The index is looked up after Save, under the name just stored. At either end the same tag
  // stays on show; there is no wrap-around.
  if (m_table.Find(m_tag->GetName(), &index) == nullptr) return;
  const int next = index + step;
  if (next >= 0 && next < m_table.GetCount()) ShowTag(m_table.GetAt(next));
}

void CTxnTagDlg::ShowNewTag() {
  // Destroys any tag m_new still held. m_tag may dangle for a moment, but ShowTag replaces it
  // before reading anything.
  m_new = NewTag(m_table);
  ShowTag(m_new.get());
}

void CTxnTagDlg::Duplicate() {
  // Saving first puts the edits on screen into the copy as well.
  if (!Save()) return;
  std::unique_ptr<CTableObj> copy = txn::CopyThroughMemory(*m_tag);
  if (copy == nullptr) return;
  CString name = m_tag->GetName();
  m_table.MakeUniqueName(name);
  copy->SetName(name);
  m_new.reset(static_cast<CTxnTag*>(copy.release()));
  // Save reads the controls, so the copy must be shown before it is saved; otherwise the
  // original's name and texts would be written into it.
  ShowTag(m_new.get());
  Save();
}

void CTxnTagDlg::Delete() {
  if (!InTable()) return;
  int index = -1;
  // The position has to be taken now, because m_tag no longer exists after the views are updated.
  m_table.Find(m_tag->GetName(), &index);
  // The tree takes the tag out and destroys it.
  m_document.UpdateAllViews(ViewHint::kTagRemoved, m_tag);
  m_document.SetModified(true);
  if (m_table.GetCount() == 0) {
    ShowNewTag();
  } else {
    // The following tag has moved into the freed position. If the last was deleted, the new last
    // is shown: removing index 2 of 3 gives min(2, 1) = 1.
    ShowTag(m_table.GetAt(std::min(index, m_table.GetCount() - 1)));
  }
}

void CTxnTagDlg::OnOK() {
  if (Save()) EndDialog(IDOK);
}

}  // namespace nx::txnedit
