#include "server/ui/diagnostics/status_view.h"

#include "common/contract/channel.h"
#include "platform/ui/control_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/diagnostics/buffer_view.h"
#include "server/ui/diagnostics/channel_link.h"
#include "server/ui/diagnostics/diagnostics_ids.h"

namespace nx::diagnostics {
namespace {

constexpr int kCounterTexts[] = {kSentBytesText,   kReceivedBytesText, kGoodReadsText,
                                 kFailedReadsText, kGoodWritesText,    kFailedWritesText};
constexpr int kMargin = 8;

std::array<DWORD, 6> InOrder(const ChannelCounters& counters) {
  return {counters.sentBytes,   counters.receivedBytes, counters.goodReads,
          counters.failedReads, counters.goodWrites,    counters.failedWrites};
}

bool Contains(const CWnd* control, POINT screenPoint) {
  if (control == nullptr) return false;
  CRect rect;
  control->GetWindowRect(&rect);
  return rect.PtInRect(screenPoint) != FALSE;
}

}  // namespace

CStatusView::CStatusView() : CFormView(kStatusFormTemplate), m_txSwatch(0), m_rxSwatch(0) {
  HandleCommand(kPauseButton, [this] {
    if (CBufferView* view = BufferView()) view->TogglePause();
  });
  HandleCommand(kClearButton, [this] { OnClear(); });
  HandleCommand(kPauseOnErrorButton, [this] {
    if (CBufferView* view = BufferView()) view->TogglePauseOnError();
  });
  HandleNotification(CBN_SELCHANGE, kDisplayModeList, [this] {
    CBufferView* view = BufferView();
    const auto* list = GetDlgItemAs<CComboBox>(kDisplayModeList);
    if (view != nullptr && list != nullptr) view->SetDisplayMode(list->GetCurSel());
  });
}

CBufferView* CStatusView::BufferView() const {
  return m_bufferView != nullptr && ::IsWindow(m_bufferView->m_hWnd) ? m_bufferView : nullptr;
}

void CStatusView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  if (auto* list = GetDlgItemAs<CComboBox>(kDisplayModeList)) {
    list->ResetContent();
    list->AddString(nx::model::host::ServerText(kTextHexOnly));
    list->AddString(nx::model::host::ServerText(kTextPrintableAsCharacters));
    list->SetCurSel(0);
  }
  m_txSwatch.SubclassDlgItem(kTxSwatch, this);
  m_rxSwatch.SubclassDlgItem(kRxSwatch, this);
}

LRESULT CStatusView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DIAGNOSTICSSTATUS:
      OnUpdateStatus(static_cast<int>(wParam));
      return 0;
    case WM_SIZE: {
      const LRESULT result = CFormView::WindowProc(message, wParam, lParam);
      OnSize();
      return result;
    }
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = CFormView::WindowProc(message, wParam, lParam);
      OnDoubleClick(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return result;
    }
    default:
      return CFormView::WindowProc(message, wParam, lParam);
  }
}

void CStatusView::OnUpdateStatus(int status) {
  CBufferView* view = BufferView();
  if (status != m_lastStatus) {
    m_lastStatus = status;
    static constexpr UINT kStatusTexts[] = {kTextStatusIdle, kTextStatusActive, kTextStatusPaused};
    const bool known = status >= kStatusIdle && status <= kStatusPaused;
    SetDlgItemText(kStatusText,
                   known ? static_cast<const WCHAR*>(nx::model::host::ServerText(kStatusTexts[status])) : u"");
    for (int id : {kPauseButton, kClearButton, kDisplayModeList}) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(status != kStatusIdle);
    }
    const bool paused = view != nullptr && view->IsPaused();
    SetDlgItemText(kPauseButton, nx::model::host::ServerText(paused ? kTextResume : kTextPause));
  }
  if (const std::optional<ChannelCounters> counters = m_link ? m_link->ReadCounters() : std::nullopt) {
    const std::array<DWORD, 6> values = InOrder(*counters);
    for (std::size_t index = 0; index < values.size(); ++index) {
      if (values[index] == m_lastCounters[index]) continue;
      m_lastCounters[index] = values[index];
      CString text;
      text.Format(u"%u", static_cast<unsigned>(values[index]));
      SetDlgItemText(kCounterTexts[index], text);
    }
  }
  if (view == nullptr) return;
  if (view->GetTxColour() != m_txSwatch.GetColour()) m_txSwatch.SetColour(view->GetTxColour());
  if (view->GetRxColour() != m_rxSwatch.GetColour()) m_rxSwatch.SetColour(view->GetRxColour());
}

void CStatusView::OnSize() {
  CWnd* status = GetDlgItem(kStatusText);
  CWnd* pause = GetDlgItem(kPauseButton);
  CWnd* clear = GetDlgItem(kClearButton);
  CWnd* mode = GetDlgItem(kDisplayModeList);
  CWnd* onError = GetDlgItem(kPauseOnErrorButton);
  if (status == nullptr || pause == nullptr || clear == nullptr || mode == nullptr || onError == nullptr) return;
  CRect form, statusRect, pauseRect, clearRect, modeRect, onErrorRect;
  GetWindowRect(&form);
  status->GetWindowRect(&statusRect);
  pause->GetWindowRect(&pauseRect);
  clear->GetWindowRect(&clearRect);
  mode->GetWindowRect(&modeRect);
  onError->GetWindowRect(&onErrorRect);
  if (statusRect.right + kMargin >= form.right - onErrorRect.Width() - kMargin) return;
  // The column of controls along the form's right edge, each right-aligned with the one above.
  struct Move {
    CWnd* control;
    CRect rect;
    int gap;
  };
  const Move moves[] = {{pause, pauseRect, 0},
                        {clear, clearRect, kMargin},
                        {mode, modeRect, kMargin},
                        {onError, onErrorRect, 3 * kMargin}};
  LONG right = form.right - kMargin;
  LONG top = form.top + kMargin;
  for (const Move& move : moves) {
    top += move.gap;
    CRect place(right - move.rect.Width(), top, right, top + move.rect.Height());
    ScreenToClient(&place);
    move.control->MoveWindow(&place);
    top += move.rect.Height();
  }
}

void CStatusView::OnDoubleClick(POINT point) {
  CBufferView* view = BufferView();
  if (view == nullptr) return;
  ClientToScreen(&point);
  if (Contains(GetDlgItem(kTxSwatch), point) || Contains(GetDlgItem(kRxSwatch), point)) view->ShowSettings(1);
}

void CStatusView::OnClear() {
  if (CBufferView* view = BufferView()) view->Clear();
  // The channel's lock is taken after the frame lock is let go.
  if (CChannel* channel = m_link ? m_link->Channel() : nullptr) channel->ResetDiagnostics();
}

}  // namespace nx::diagnostics
