// The display settings of the terminal view, edited in a sheet of two pages: the buffer size,
// and the background, TX and RX colours with the font. The values reach the caller's record
// only through OK; the three colours must all differ.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/gdi.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "server/ui/diagnostics/colour_controls.h"

namespace nx::diagnostics {

struct DiagnosticsDisplaySettings {
  DWORD bufferSize = 0;
  COLORREF background = 0;
  COLORREF tx = 0;
  COLORREF rx = 0;
  CString face;
  int size = 0;
};

class CBufferSizePage : public CPropertyPage {
 public:
  CBufferSizePage();
  DWORD m_bufferSize = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};

class CDisplayPage : public CPropertyPage {
 public:
  CDisplayPage();
  COLORREF m_background = 0;
  COLORREF m_tx = 0;
  COLORREF m_rx = 0;
  CString m_face;
  int m_size = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void FillFaces();
  void FillSizes();
  void UpdatePreview();

  CColorComboBox m_backgroundList;
  CColorComboBox m_txList;
  CColorComboBox m_rxList;
  CFont m_previewFont;
};

class CDiagnosticsDisplaySheet : public CPropertySheet {
 public:
  // Opens on page 0 (buffer size) or 1 (display).
  CDiagnosticsDisplaySheet(CWnd* view, DiagnosticsDisplaySettings& settings, int page);
  // IDOK when the values reached the caller's record.
  INT_PTR DoModal() override;

 private:
  DiagnosticsDisplaySettings& m_settings;
  CBufferSizePage m_bufferPage;
  CDisplayPage m_displayPage;
};

// Runs the sheet modally; true when the user chose OK and `settings` holds the new values.
bool RunDisplaySettingsSheet(CWnd* view, DiagnosticsDisplaySettings& settings, int page);

// The font faces the display page offers.
const std::vector<CString>& DisplayFontFaces();

}  // namespace nx::diagnostics
