#include "tools/txnedit/dialogs/objects/unsolicited_key_dialog.h"

#include <array>

#include "platform/ui/controls.h"
#include "tools/txnedit/dialogs/objects/dialog_controls.h"
#include "tools/txnedit/dialogs/objects/object_dialog_strings.h"
#include "tools/txnedit/editor/display_texts.h"

namespace nx::txnedit {
namespace {

using namespace controls;
using Dialog = CTxnUnsolicitedKeyDlg;

constexpr std::array kControls{
    Label(u"A&SCII characters:", {10, 10, 200, 28}),
    List(Dialog::kCharacters, {10, 30, 200, 250}),
    Button(Dialog::kAdd, u"&Add  >>", {210, 80, 310, 104}),
    Button(Dialog::kRemove, u"<<  &Remove", {210, 114, 310, 138}),
    Label(u"&Key characters:", {320, 10, 510, 28}),
    List(Dialog::kKey, {320, 30, 510, 250}),
    Ok(340, 262),
    Cancel(430, 262),
    Help(10, 262),
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {Dialog::kTemplate, u"Unsolicited Transaction properties", {520, 296}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

CListBox& ListOf(CWnd& dialog, UINT id) { return *static_cast<CListBox*>(dialog.GetDlgItem(id)); }

std::size_t KeyLengthOf(txn::CTxnTransaction& transaction) {
  const txn::CTxnDeviceProfile* profile = transaction.FindDeviceProfile();
  return profile != nullptr ? profile->GetKeyLength() : txn::kMaxKeyBytes;
}

}  // namespace

CTxnUnsolicitedKeyDlg::CTxnUnsolicitedKeyDlg(CGADocument& document, txn::CTxnTransaction& transaction, CWnd* parent)
    : CEditorDialog(kTemplate, 5104, parent),
      m_document(document),
      m_transaction(transaction),
      m_keyLength(KeyLengthOf(transaction)) {
  HandleCommand(kAdd, [this] { Add(); });
  HandleNotification(LBN_DBLCLK, kCharacters, [this] { Add(); });
  HandleCommand(kRemove, [this] { Remove(); });
}

BOOL CTxnUnsolicitedKeyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListBox& characters = ListOf(*this, kCharacters);
  AddCharacterTexts(characters);
  std::array<BYTE, txn::kMaxKeyBytes> key{};
  const std::size_t count = m_transaction.GetUnsolicitedKey(key.data(), key.size());
  m_key.assign(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(count));
  for (const BYTE character : m_key) ListOf(*this, kKey).AddString(GetCharacterText(character));
  return TRUE;
}

void CTxnUnsolicitedKeyDlg::Add() {
  if (m_key.size() >= m_keyLength) {
    AfxMessageBox(strings::kKeyFull, MB_OK | MB_ICONWARNING);
    return;
  }
  const int selected = ListOf(*this, kCharacters).GetCurSel();
  if (selected < 0) {
    AfxMessageBox(strings::kNoItemSelected, MB_OK | MB_ICONWARNING);
    return;
  }
  m_key.push_back(static_cast<BYTE>(selected));
  ListOf(*this, kKey).AddString(GetCharacterText(static_cast<unsigned>(selected)));
}

void CTxnUnsolicitedKeyDlg::Remove() {
  CListBox& key = ListOf(*this, kKey);
  const int selected = key.GetCurSel();
  if (selected < 0 || static_cast<std::size_t>(selected) >= m_key.size()) {
    AfxMessageBox(strings::kNoItemSelected, MB_OK | MB_ICONWARNING);
    return;
  }
  key.DeleteString(static_cast<UINT>(selected));
  m_key.erase(m_key.begin() + selected);
}

void CTxnUnsolicitedKeyDlg::OnOK() {
  if (m_key.size() < m_keyLength) {
    CString text;
    text.LoadString(strings::kKeyIncomplete);
    text.AppendFormat(u" %d.", static_cast<int>(m_keyLength));
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    return;
  }
  if (!m_transaction.SetUnsolicitedKey(m_key.data(), m_key.size())) {
    AfxMessageBox(strings::kDuplicateKey, MB_OK | MB_ICONWARNING);
    return;
  }
  m_document.SetModified(true);
  EndDialog(IDOK);
}

}  // namespace nx::txnedit
