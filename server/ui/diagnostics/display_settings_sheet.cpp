#include "server/ui/diagnostics/display_settings_sheet.h"

#include "platform/text/numbers.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/diagnostics/diagnostics_ids.h"

namespace nx::diagnostics {
namespace {

constexpr const WCHAR* kBufferSizes[] = {u"1024", u"2048", u"4096", u"8192", u"16384", u"32768", u"65536"};
constexpr int kSmallestFontSize = 6;
constexpr int kLargestFontSize = 16;

CString SelectedText(const CWnd& page, int id) {
  CString text;
  const auto* list = page.GetDlgItemAs<CComboBox>(id);
  if (list != nullptr && list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), text);
  return text;
}

std::u16string_view View(const CString& text) { return static_cast<const WCHAR*>(text); }

}  // namespace

const std::vector<CString>& DisplayFontFaces() {
  static const std::vector<CString> faces = {CString(u"Terminal"), CString(u"Courier New"), CString(u"Lucida Console"),
                                             CString(u"Consolas"), CString(u"Fixedsys"),    CString(u"Arial"),
                                             CString(u"Tahoma")};
  return faces;
}

CBufferSizePage::CBufferSizePage() : CPropertyPage(kBufferSizePageTemplate) {}

BOOL CBufferSizePage::OnInitDialog() {
  auto* list = GetDlgItemAs<CComboBox>(kBufferSizeList);
  if (list != nullptr) {
    list->ResetContent();
    for (const WCHAR* size : kBufferSizes) list->AddString(size);
    list->SetCurSel(0);
  }
  return CPropertyPage::OnInitDialog();
}

void CBufferSizePage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format(u"%u", static_cast<unsigned>(m_bufferSize));
    if (auto* list = GetDlgItemAs<CComboBox>(kBufferSizeList)) list->SelectString(-1, text);
    return;
  }
  m_bufferSize = nx::text::ParseULong(View(SelectedText(*this, kBufferSizeList))).value;
}

CDisplayPage::CDisplayPage() : CPropertyPage(kDisplayPageTemplate) {
  HandleNotification(CBN_SELCHANGE, kBackgroundColourList, [this] { m_background = m_backgroundList.GetColour(); });
  HandleNotification(CBN_SELCHANGE, kTxColourList, [this] { m_tx = m_txList.GetColour(); });
  HandleNotification(CBN_SELCHANGE, kRxColourList, [this] { m_rx = m_rxList.GetColour(); });
  HandleNotification(CBN_SELCHANGE, kFaceList, [this] {
    m_face = SelectedText(*this, kFaceList);
    UpdatePreview();
  });
  HandleNotification(CBN_SELCHANGE, kSizeList, [this] {
    m_size = nx::text::ParseLong(View(SelectedText(*this, kSizeList))).value;
    UpdatePreview();
  });
}

BOOL CDisplayPage::OnInitDialog() {
  m_backgroundList.Bind(kBackgroundColourList, this);
  m_txList.Bind(kTxColourList, this);
  m_rxList.Bind(kRxColourList, this);
  m_backgroundList.SelectColour(m_background);
  m_txList.SelectColour(m_tx);
  m_rxList.SelectColour(m_rx);
  FillFaces();
  FillSizes();
  UpdatePreview();
  return CPropertyPage::OnInitDialog();
}

void CDisplayPage::FillFaces() {
  auto* list = GetDlgItemAs<CComboBox>(kFaceList);
  if (list == nullptr) return;
  for (const CString& face : DisplayFontFaces()) {
    if (list->AddString(face) < 0) break;
  }
  if (list->SelectString(-1, m_face) < 0) {
    list->SetCurSel(0);
    m_face = SelectedText(*this, kFaceList);
  }
}

void CDisplayPage::FillSizes() {
  auto* list = GetDlgItemAs<CComboBox>(kSizeList);
  if (list == nullptr) return;
  for (int size = kSmallestFontSize; size <= kLargestFontSize; ++size) {
    CString text;
    text.Format(u"%d", size);
    list->AddString(text);
  }
  CString stored;
  stored.Format(u"%d", m_size);
  if (list->FindStringExact(-1, stored) < 0) {
    list->SetCurSel(0);
    m_size = kSmallestFontSize;
  } else {
    list->SetCurSel(list->FindStringExact(-1, stored));
  }
}

void CDisplayPage::UpdatePreview() {
  m_previewFont.DeleteObject();
  m_previewFont.CreatePointFont(m_size * 10, m_face);
  if (CWnd* preview = GetDlgItem(kPreviewText)) preview->SetFont(&m_previewFont, TRUE);
}

void CDisplayPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) return;
  if (m_background == m_tx || m_background == m_rx || m_tx == m_rx) {
    AfxMessageBox(nx::model::host::ServerText(kTextEqualColours), MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
  }
}

CDiagnosticsDisplaySheet::CDiagnosticsDisplaySheet(CWnd* view, DiagnosticsDisplaySettings& settings, int page)
    : CPropertySheet(nx::model::host::ServerText(kTextSettingsCaption), view, 0), m_settings(settings) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  m_bufferPage.m_psp.dwFlags |= PSP_HASHELP;
  m_displayPage.m_psp.dwFlags |= PSP_HASHELP;
  m_bufferPage.m_bufferSize = settings.bufferSize;
  m_displayPage.m_background = settings.background;
  m_displayPage.m_tx = settings.tx;
  m_displayPage.m_rx = settings.rx;
  m_displayPage.m_face = settings.face;
  m_displayPage.m_size = settings.size;
  AddPage(&m_bufferPage);
  AddPage(&m_displayPage);
  SetActivePage(page == 1 ? 1 : 0);
  HandleCommand(IDHELP, [] {
    ::PostMessageW(nx::model::host::App().GetMainWindow(), WM_SHOWHELPTOPIC, 0, kDisplaySettingsHelpTopic);
  });
}

INT_PTR CDiagnosticsDisplaySheet::DoModal() {
  const INT_PTR result = CPropertySheet::DoModal();
  if (result != IDOK) return result;
  m_settings = {m_bufferPage.m_bufferSize, m_displayPage.m_background, m_displayPage.m_tx,
                m_displayPage.m_rx,        m_displayPage.m_face,       m_displayPage.m_size};
  return IDOK;
}

bool RunDisplaySettingsSheet(CWnd* view, DiagnosticsDisplaySettings& settings, int page) {
  CDiagnosticsDisplaySheet sheet(view, settings, page);
  return sheet.DoModal() == IDOK;
}

}  // namespace nx::diagnostics
