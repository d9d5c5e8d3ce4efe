#include "server/runtime/settings/ua_settings_page.h"

#include <iterator>

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/settings/settings_help.h"
#include "server/runtime/settings/settings_texts.h"

namespace nx::settings {
namespace {

constexpr const WCHAR* kNone = u"None";
constexpr const WCHAR* kPolicies[] = {u"None",           u"Basic128Rsa15",         u"Basic256",
                                      u"Basic256Sha256", u"Aes128_Sha256_RsaOaep", u"Aes256_Sha256_RsaPss"};
constexpr const WCHAR* kModes[] = {u"None", u"Sign", u"SignAndEncrypt"};

CListCtrl& List(CWnd& page, int id) { return *static_cast<CListCtrl*>(page.GetDlgItem(id)); }
CComboBox& Combo(CWnd& dialog, int id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

int SelectedItem(CWnd& page, int id) { return List(page, id).GetNextItem(-1, LVNI_SELECTED); }

int ClientWidth(CWnd& control) {
  CRect area;
  control.GetClientRect(&area);
  return area.Width();
}

}  // namespace

CUaSettingsPage::CUaSettingsPage(CUaSettings& settings) : CPropertyPage(kTemplate), m_settings(settings) {
  settings.CopyEndpoints(m_endpoints);
  HandleCommand(kAddEndpoint, [this] { AddEndpoint(); });
  HandleCommand(kEditEndpoint, [this] { EditEndpoint(); });
  HandleCommand(kRemoveEndpoint, [this] { RemoveEndpoint(); });
  HandleCommand(kAddSecurity, [this] { AddPair(); });
  HandleCommand(kEditSecurity, [this] { EditPair(); });
  HandleCommand(kRemoveSecurity, [this] { RemovePair(); });
  HandleNotify(LVN_ITEMCHANGED, kEndpointList, [this](NMHDR*, LRESULT*) { ShowPairs(); });
  HandleNotify(LVN_ITEMCHANGED, kSecurityList, [this](NMHDR*, LRESULT*) { UpdateButtons(); });
  HandleNotify(NM_DBLCLK, kEndpointList, [this](NMHDR*, LRESULT*) { EditEndpoint(); });
  HandleNotify(NM_DBLCLK, kSecurityList, [this](NMHDR*, LRESULT*) { EditPair(); });
  OfferHelp(*this, kHelpContext);
}

BOOL CUaSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CListCtrl& endpoints = List(*this, kEndpointList);
  endpoints.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  endpoints.InsertColumn(0, nx::model::host::ServerText(kTextEndpointHeading), LVCFMT_LEFT, ClientWidth(endpoints));
  CListCtrl& pairs = List(*this, kSecurityList);
  pairs.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  pairs.InsertColumn(0, nx::model::host::ServerText(kTextPolicyHeading), LVCFMT_LEFT, ClientWidth(pairs) / 2);
  pairs.InsertColumn(1, nx::model::host::ServerText(kTextModeHeading), LVCFMT_LEFT, ClientWidth(pairs) / 2);
  return TRUE;
}

BOOL CUaSettingsPage::OnSetActive() {
  FillEndpoints(CString());
  return CPropertyPage::OnSetActive();
}

void CUaSettingsPage::FillEndpoints(const CString& select) {
  CListCtrl& list = List(*this, kEndpointList);
  list.DeleteAllItems();
  int index = 0;
  for (const auto& entry : m_endpoints) {
    list.InsertItem(index, entry.first);
    if (entry.first == select) list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ++index;
  }
  ShowPairs();
}

CString CUaSettingsPage::SelectedUrl() const {
  auto& self = const_cast<CUaSettingsPage&>(*this);
  const int selected = SelectedItem(self, kEndpointList);
  return selected < 0 ? CString() : List(self, kEndpointList).GetItemText(selected, 0);
}

int CUaSettingsPage::SelectedPair() const { return SelectedItem(const_cast<CUaSettingsPage&>(*this), kSecurityList); }

void CUaSettingsPage::ShowPairs() {
  CListCtrl& list = List(*this, kSecurityList);
  list.DeleteAllItems();
  auto found = m_endpoints.find(SelectedUrl());
  if (found != m_endpoints.end()) {
    int index = 0;
    for (const CUaSecurityPair& pair : found->second) {
      list.InsertItem(index, pair.policy);
      list.SetItemText(index, 1, pair.mode);
      ++index;
    }
  }
  UpdateButtons();
}

void CUaSettingsPage::UpdateButtons() {
  const bool endpoint = SelectedItem(*this, kEndpointList) >= 0;
  GetDlgItem(kEditEndpoint)->EnableWindow(endpoint);
  GetDlgItem(kRemoveEndpoint)->EnableWindow(endpoint);
  GetDlgItem(kAddSecurity)->EnableWindow(endpoint);
  const bool pair = SelectedItem(*this, kSecurityList) >= 0;
  GetDlgItem(kEditSecurity)->EnableWindow(pair);
  GetDlgItem(kRemoveSecurity)->EnableWindow(pair);
}

void CUaSettingsPage::Changed() {
  m_changed = true;
  SetModified(TRUE);
}

void CUaSettingsPage::AddEndpoint() {
  CUaEndpointDialog dialog(kNewEndpointUrl, this);
  if (dialog.DoModal() != IDOK) return;
  if (m_endpoints.contains(dialog.url)) {
    MessageBoxById(kMsgDuplicateEndpointUrl, static_cast<const WCHAR*>(dialog.url));
    return;
  }
  m_endpoints[dialog.url] = {{kNone, kNone}};
  FillEndpoints(dialog.url);
  Changed();
}

void CUaSettingsPage::EditEndpoint() {
  const CString url = SelectedUrl();
  if (url.IsEmpty()) return;
  CUaEndpointDialog dialog(url, this);
  if (dialog.DoModal() != IDOK || dialog.url == url) return;
  if (m_endpoints.contains(dialog.url)) {
    MessageBoxById(kMsgDuplicateEndpointUrl, static_cast<const WCHAR*>(dialog.url));
    return;
  }
  auto entry = m_endpoints.extract(url);
  entry.key() = dialog.url;
  m_endpoints.insert(std::move(entry));
  FillEndpoints(dialog.url);
  Changed();
}

void CUaSettingsPage::RemoveEndpoint() {
  if (m_endpoints.erase(SelectedUrl()) == 0) return;
  FillEndpoints(CString());
  Changed();
}

void CUaSettingsPage::AddPair() {
  const CString url = SelectedUrl();
  auto found = m_endpoints.find(url);
  if (found == m_endpoints.end()) return;
  CUaSecurityDialog dialog({kNone, kNone}, this);
  if (dialog.DoModal() != IDOK) return;
  found->second.push_back(dialog.pair);
  FillEndpoints(url);
  Changed();
}

void CUaSettingsPage::EditPair() {
  const CString url = SelectedUrl();
  auto found = m_endpoints.find(url);
  const int index = SelectedPair();
  if (found == m_endpoints.end() || index < 0 || index >= static_cast<int>(found->second.size())) return;
  CUaSecurityDialog dialog(found->second[static_cast<size_t>(index)], this);
  if (dialog.DoModal() != IDOK) return;
  found->second[static_cast<size_t>(index)] = dialog.pair;
  FillEndpoints(url);
  Changed();
}

void CUaSettingsPage::RemovePair() {
  const CString url = SelectedUrl();
  auto found = m_endpoints.find(url);
  const int index = SelectedPair();
  if (found == m_endpoints.end() || index < 0 || index >= static_cast<int>(found->second.size())) return;
  found->second.erase(std::next(found->second.begin(), index));
  // An endpoint without pairs goes with its last one.
  if (found->second.empty()) {
    m_endpoints.erase(found);
    FillEndpoints(CString());
  } else {
    FillEndpoints(url);
  }
  Changed();
}

BOOL CUaSettingsPage::OnApply() {
  if (m_changed) {
    m_settings.SetEndpoints(m_endpoints);
    m_changed = false;
    SetModified(FALSE);
    MessageBoxById(kMsgSettingsAtNextStart);
  }
  return CPropertyPage::OnApply();
}

CUaEndpointDialog::CUaEndpointDialog(const CString& initialUrl, CWnd* parent)
    : CDialog(kTemplate, parent), url(initialUrl) {}

void CUaEndpointDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kUrlEdit, url); }

void CUaEndpointDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (url.IsEmpty()) {
    MessageBoxById(kMsgEmptyEndpointUrl);
    return;
  }
  EndDialog(IDOK);
}

CUaSecurityDialog::CUaSecurityDialog(const CUaSecurityPair& initial, CWnd* parent)
    : CDialog(kTemplate, parent), pair(initial) {
  HandleNotification(CBN_SELCHANGE, kPolicyCombo, [this] { OnPolicyChanged(); });
}

BOOL CUaSecurityDialog::OnInitDialog() {
  for (const WCHAR* policy : kPolicies) Combo(*this, kPolicyCombo).AddString(policy);
  for (const WCHAR* mode : kModes) Combo(*this, kModeCombo).AddString(mode);
  CDialog::OnInitDialog();
  GetDlgItem(kModeCombo)->EnableWindow(pair.policy != CString(kNone));
  return TRUE;
}

void CUaSecurityDialog::DoDataExchange(CDataExchange* dx) {
  DDX_CBString(dx, kPolicyCombo, pair.policy);
  DDX_CBString(dx, kModeCombo, pair.mode);
}

void CUaSecurityDialog::OnPolicyChanged() {
  CComboBox& policy = Combo(*this, kPolicyCombo);
  CString text;
  policy.GetLBText(policy.GetCurSel(), text);
  const bool none = text == CString(kNone);
  if (none) Combo(*this, kModeCombo).SetCurSel(0);
  GetDlgItem(kModeCombo)->EnableWindow(!none);
}

}  // namespace nx::settings
