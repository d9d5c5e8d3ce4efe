// The message that a failed open leaves for the user: where in the document and why.
#pragma once

#include <string_view>

#include "common/xml/xml_parse.h"
#include "platform/mfc/cstring.h"

namespace nx::xml {

// "Line = %d, Text = %s, Reason = %s": the text is the document's line of the problem
// (from `document`, UTF-8), cut to 256 characters followed by "..." when longer. Tabs and
// line breaks are removed from text and reason, and leading spaces trimmed.
CString OpenErrorText(const XmlProblem& problem, std::string_view document);

}  // namespace nx::xml
