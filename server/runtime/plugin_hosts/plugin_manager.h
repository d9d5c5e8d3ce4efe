// The plug-in manager: the hosts that take part in project load and save, in the order they
// were added (the manager does not own them), and the plug-in sections of the binary and
// XML project documents.
//
// Binary section (little-endian): version (16 bits, 1; read and ignored), the project word
// (16 bits), the entry count (32 bits), then per entry the host's display name (a project
// string) and the bytes its SaveBinary writes. XML: "nexhost:PlugInList" with one
// "nexhost:PlugIn" per host with data: "nexhost:FriendlyName" and, for a host with a short
// name, "nexhost:CustomPlugInProperties" declaring the host's namespace.
//
// Used by the thread that opens and saves projects only.
#pragma once

#include <vector>

#include "platform/win/types.h"

class CFile;
class CPlugInHost;
class CXmlFile;

class CPlugInManager {
 public:
  void Add(CPlugInHost* host);
  // The first host whose display name equals `name` without regard to case; null when none.
  CPlugInHost* Find(const WCHAR* name) const;
  // True when a host with data reports it modified.
  BOOL IsModified() const;

  // False on a short section, an unknown name or a host's refusal; the section's data past
  // that point is left unread.
  BOOL LoadBinary(CFile* file);
  // Hosts without data get DiscardData; false when a host fails to write its data.
  BOOL SaveBinary(CFile* file);
  // A missing "PlugInList" throws the int -1; an unknown plug-in logs event 1912 and gives
  // false, as does a host that refuses its data.
  BOOL LoadXml(CXmlFile* xml, void* parent);
  BOOL SaveXml(CXmlFile* xml, void* parent);

  WORD GetProjectWord() const { return m_projectWord; }
  int GetCount() const { return static_cast<int>(m_hosts.size()); }
  CPlugInHost* GetAt(int index) const { return m_hosts.at(static_cast<size_t>(index)); }

 private:
  std::vector<CPlugInHost*> m_hosts;
  WORD m_projectWord = 0;
};
