// The set point programmers' details: a list of the programmers with their segment counts,
// whose rows open the count of one for editing.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "platform/ui/dialog.h"

namespace nx::hc900::pages {

using SegmentCounts = std::array<std::int32_t, kProgrammerSlots>;

// One row per programmer, numbered from 1; OK copies the rows' counts back into `segments`.
class CProgrammerDetailsDlg final : public CDialog {
 public:
  CProgrammerDetailsDlg(CWnd* parent, SegmentCounts& segments, int programmers);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void EditSelected();

  SegmentCounts& m_segments;
  SegmentCounts m_rows;
  const int m_programmers;
};

// The segment count of one programmer, 0 to 50.
class CEditSegmentsDlg final : public CDialog {
 public:
  CEditSegmentsDlg(CWnd* parent, int segments);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  int Segments() const { return m_segments; }

 private:
  int m_segments;
};

}  // namespace nx::hc900::pages
