// CStatusView: the counter form of a channel's diagnostics window (its bottom pane): the
// channel's six traffic counters, a status line, and the controls of the terminal view above
// it (pause, clear, display mode, pause on error, and the TX and RX colour swatches, which
// open the display settings when double-clicked). The window's 100 ms tick refreshes it with
// WM_DIAGNOSTICSSTATUS; everything runs on the user-interface thread.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/frame/form_view.h"
#include "server/ui/diagnostics/colour_controls.h"

namespace nx::diagnostics {

class CBufferView;
class ChannelLink;

class CStatusView : public CFormView {
 public:
  CStatusView();

  void SetChannel(std::shared_ptr<ChannelLink> link) { m_link = std::move(link); }
  void SetBufferView(CBufferView* view) { m_bufferView = view; }

  void OnInitialUpdate() override;

  const CColorSwatch& TxSwatch() const { return m_txSwatch; }
  const CColorSwatch& RxSwatch() const { return m_rxSwatch; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The terminal view while its window exists, else null.
  CBufferView* BufferView() const;
  void OnUpdateStatus(int status);
  void OnSize();
  void OnDoubleClick(POINT point);
  void OnClear();

  std::shared_ptr<ChannelLink> m_link;
  int m_lastStatus = -1;
  std::array<DWORD, 6> m_lastCounters{};
  CBufferView* m_bufferView = nullptr;
  CColorSwatch m_txSwatch;
  CColorSwatch m_rxSwatch;
};

}  // namespace nx::diagnostics
