// Channels and devices that an external configuration client describes as XML fragments in
// the project file's form: a "Channel" or "Device" element of the server's namespace.
//
// The text is parsed without network access, without a DTD and without expanding entities
// (common/xml). The namespaces of the schema folder are declared, so that the drivers'
// elements resolve; the fragment is not validated against the schemas, which describe
// whole project documents only: the objects' own XML loads check what they read.
#pragma once

#include "platform/win/types.h"

namespace nx::project::external {

class ExternalConfigHost;

// S_OK when added; E_INVALIDARG for text that does not parse, holds no such element, does
// not load, or names a channel that exists; E_FAIL when the project refuses the object or
// the namespaces cannot be declared.
HRESULT AddChannelFromXml(ExternalConfigHost& host, const WCHAR* text);
// As above; E_INVALIDARG also when no channel has the name.
HRESULT AddDeviceFromXml(ExternalConfigHost& host, const WCHAR* channelName, const WCHAR* text);

}  // namespace nx::project::external
