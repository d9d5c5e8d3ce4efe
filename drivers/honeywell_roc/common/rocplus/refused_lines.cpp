/*
 * Logs one message per refused line, in the order given; an empty span logs nothing.
 */
#include "drivers/honeywell_roc/common/rocplus/refused_lines.h"

#include <string>

#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/utf.h"

namespace nx::rocplus {

void TellRefusedLines(std::span<const roc::TableProblem> problems, const WCHAR* file) {
  for (const roc::TableProblem& problem : problems) {
    // The converted text needs a name of its own, as the log call takes a pointer into it.
    const std::u16string reason = text::Utf8ToUtf16(problem.reason);
    FwLogMessage(roc::strings::kTableLineRefused, file, problem.line, reason.c_str());
  }
}

}  // namespace nx::rocplus
