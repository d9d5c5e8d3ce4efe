#include "drivers/vallib_3/ports/line_errors.h"

std::u16string LineErrorFlags(const nx::serial::LineErrors& errors) {
  const auto flag = [](DWORD count, char16_t letter) { return count != 0 ? letter : u'*'; };
  return {flag(errors.breaks, u'B'),        flag(errors.framing, u'F'), u'*', flag(errors.overrun, u'O'),
          flag(errors.bufferOverrun, u'R'), flag(errors.parity, u'P'),  u'*'};
}

LineErrorStep PlanLineErrorStep(const nx::serial::LineErrors& errors, bool reportErrors, bool purgeOnError) {
  if (!errors.Any()) return {};
  LineErrorStep step;
  step.report = reportErrors;
  step.purge = purgeOnError;
  if (step.report) step.flags = LineErrorFlags(errors);
  return step;
}
