#include "drivers/ab_pccc/cipnet/settings/device_summary.h"

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"

namespace nx::cipnet {
namespace {

using S = LogixDeviceSettings;

class Summary {
 public:
  explicit Summary(CString& text) : m_text(text), m_lineEnd(strings::Loaded(strings::kLineEnd)) {}

  Summary& End(int count = 1) {
    for (int i = 0; i < count; ++i) m_text += m_lineEnd;
    return *this;
  }
  Summary& Text(UINT id) {
    m_text += strings::Loaded(id);
    return *this;
  }
  template <class... Values>
  Summary& Line(UINT format, Values... values) {
    m_text.AppendFormat(static_cast<const WCHAR*>(strings::Loaded(format)), values...);
    return *this;
  }
  Summary& Choice(UINT format, UINT value) {
    const CString word = strings::Loaded(value);
    return Line(format, static_cast<const WCHAR*>(word));
  }
  Summary& YesNo(UINT format, bool yes) { return Choice(format, yes ? strings::kYes : strings::kNo); }

 private:
  CString& m_text;
  const CString m_lineEnd;
};

UINT ProtocolText(std::uint32_t protocol) {
  switch (protocol) {
    case kSymbolic:
      return strings::kProtocolSymbolic;
    case kPhysicalBlocking:
      return strings::kProtocolPhysicalBlocking;
    default:
      return strings::kProtocolPhysicalNonBlocking;
  }
}

void LogixSummary(Summary& out, const S& s) {
  const bool fromFile = s.importMethod == kImportFromFile;
  out.Line(strings::kSummaryWatchdog, static_cast<int>(s.watchdog)).End();
  out.Line(strings::kSummaryBlockSize, static_cast<int>(s.arrayBlockSize)).End(2);
  out.Line(strings::kSummaryDefaultType, GetDataTypeName(static_cast<DATATYPE>(s.defaultType))).End();
  out.YesNo(strings::kSummaryStatistics, s.Option(kPerformanceStatistics)).End();
  out.Choice(strings::kSummaryAddressing, ProtocolText(s.protocol)).End(2);
  out.Text(strings::kSummaryDatabase).End().Text(strings::kRule).End();
  out.Choice(strings::kSummaryImportType, fromFile ? strings::kImportOffline : strings::kImportOnline).End();
  if (fromFile) {
    out.End().Text(strings::kSummaryOffline).End();
    out.Line(strings::kSummaryFileName, static_cast<const WCHAR*>(s.importFile)).End();
    out.YesNo(strings::kSummaryDescriptions, s.Option(kDisplayDescriptions)).End();
  }
  out.End().Text(strings::kSummaryOptions).End();
  out.YesNo(strings::kSummaryNameLimit, s.Option(kLimitNameLength)).End();
  out.Choice(strings::kSummaryHierarchy,
             s.tagHierarchy == kCondensed ? strings::kHierarchyCondensed : strings::kHierarchyExpanded)
      .End(2);
  out.Text(strings::kSummaryFiltering).End();
  out.YesNo(strings::kSummaryArrayLimit, s.Option(kArrayLimitImposed));
  if (s.Option(kArrayLimitImposed)) out.End().Line(strings::kSummaryElementLimit, static_cast<int>(s.elementLimit));
  out.End().Text(strings::kRule);
}

void PcccSummary(Summary& out, int model, const S& s) {
  out.End().Line(strings::kSummaryRequestSize, static_cast<int>(s.requestSize));
  if (IsMicroLogixModel(model)) {
    const bool block = (s.functionFileOptions & kBlockWriteFunctionFiles) != 0;
    out.End().Choice(strings::kSummaryBlockWrites, block ? strings::kTrue : strings::kFalse).End();
  }
  if (IsSlcModularModel(model)) {
    int configured = 0;
    for (const pccc::SlcSlot& slot : s.slots) configured += slot.Empty() ? 0 : 1;
    out.End().Line(strings::kSlotSummary, configured, pccc::SumSlotWords(s.slots, true, pccc::kSlcSlots + 1),
                   pccc::SumSlotWords(s.slots, false, pccc::kSlcSlots + 1));
  }
}

}  // namespace

void AppendDeviceSummary(CString& text, int model, const S& s) {
  Summary out(text);
  const bool logix = IsLogixModel(model);
  out.End().Line(strings::kSummaryPort, static_cast<int>(logix ? s.logixPort : s.gatewayPort)).End();
  if (logix) {
    LogixSummary(out, s);
  } else {
    PcccSummary(out, model, s);
  }
  out.End();
}

}  // namespace nx::cipnet
