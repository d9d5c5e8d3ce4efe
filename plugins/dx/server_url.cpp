#include "plugins/dx/server_url.h"

namespace nx::dx {

ServerUrl ReadServerUrl(const CString& url, const CString& ownName) {
  ServerUrl read;
  // The host: from the first "/" on, "//" marks its start; it ends at the next "/".
  const int slash = url.Find(u'/');
  CString host = slash >= 0 ? url.Mid(slash) : CString();
  host.Replace(u"//", u"\\");
  const int end = host.Find(u'/');
  if (end >= 0) host = host.Left(end);
  host.Remove(u'\\');
  read.host = host;
  read.local = host.IsEmpty() || host.CompareNoCase(u"localhost") == 0 ||
               (!ownName.IsEmpty() && host.CompareNoCase(ownName) == 0);
  const int last = url.ReverseFind(u'/');
  const CString classText = url.Mid(last + 1);
  read.valid = !url.IsEmpty() && SUCCEEDED(CLSIDFromString(classText, &read.clsid));
  return read;
}

}  // namespace nx::dx
