// Names of the ODBC SQL type codes the logger stores and generates: the long names of the
// configuration file and the field map ("SQL_VARCHAR"), and the short names written into
// generated CREATE TABLE statements ("VARCHAR").
#pragma once

#include <cstdint>

#include "platform/mfc/cstring.h"

namespace nx::tablogger {

inline constexpr const WCHAR* kUnknownTypeName = u"<<Unknown Type>>";

// "<<Unknown Type>>" for a code not in the table.
const WCHAR* SqlTypeName(int16_t sqlType);
const WCHAR* SqlTypeShortName(int16_t sqlType);
// The code of a long name, compared without regard to case; 0 for any other text.
int16_t SqlTypeFromName(const CString& name);

}  // namespace nx::tablogger
