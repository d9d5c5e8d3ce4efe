// A source server's URL, "opcda://host/ProgID/{CLSID}" as configuration clients write it.
#pragma once

#include "platform/com/guid.h"
#include "platform/mfc/cstring.h"

namespace nx::dx {

struct ServerUrl {
  CString host;
  // An empty host, "localhost" or this computer's own name (case ignored).
  bool local = false;
  CLSID clsid{};
  // Not empty, and its last segment is a CLSID in braces.
  bool valid = false;
};

// `ownName`: this computer's name.
ServerUrl ReadServerUrl(const CString& url, const CString& ownName);

}  // namespace nx::dx
