// Display names of value types (from a VARTYPE and from the XML Schema type names that OPC DX
// status documents carry) and the local-time display form of an XML timestamp.
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"

namespace nx::dxclient {

// The name of `type`'s low 16 bits: "Default", "Short", ..., "DWordArray", or
// "<<Unknown Type>>" for a type the client does not offer.
const WCHAR* GetVariantTypeName(unsigned type);

// The display name of an XML Schema type name ("xsd:float" -> "Float"), compared ignoring
// case; any other text is returned unchanged.
CString GetXsdTypeName(const CString& xmlType);

// Turns "Y-M-DTh:m:s.f" (UTC, f in milliseconds) into local time written as
// "M/D/Y h:mm:ss:fff". An empty text stays empty; a text of another form, or one that names
// no valid time, is left as it was.
void FormatXmlTimestamp(CString& text);

}  // namespace nx::dxclient
