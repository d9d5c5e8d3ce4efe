// The messages that a failed open or a refused element leaves for the user: where in the
// document and why.
#pragma once

#include <string_view>

#include "common/xml/xml_parse.h"
#include "platform/mfc/cstring.h"

namespace nx::xml {

// "Line = %d, Text = %s, Reason = %s": the text is the document's line of the problem
// (from `document`, UTF-8), cut to 256 characters followed by "..." when longer. Tabs and
// line breaks are removed from text and reason, and leading spaces trimmed.
CString OpenErrorText(const XmlProblem& problem, std::string_view document);

// "Line = %d, Element = %s, Reason = %s": why a document's user refused an element that it
// read, the element named as the document spells it.
CString RefusalText(int line, std::string_view element, const CString& reason);

}  // namespace nx::xml
