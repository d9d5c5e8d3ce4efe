// The driver-global settings of the driver's own Modbus server (its protocol and port), saved
// with the project through the driver's exports from a field table on the kit's settings
// schema, and whether a setter changed them since the server last started.
#pragma once

#include "common/xml/xml_access.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CFile;

namespace nx::modbus_tcp {

enum class ServerProtocol : DWORD { Tcp = 0, Udp = 1 };

struct ServerSettings {
  ServerProtocol protocol = ServerProtocol::Tcp;
  DWORD port = 502;
};

class GlobalSettings {
 public:
  ServerSettings Get() const;
  // Each stores a value that differs and then marks the settings changed; true when it did.
  bool SetPort(DWORD port);
  bool SetProtocol(ServerProtocol protocol);
  bool IsChanged() const;
  void SetChanged(bool changed);
  // Whether a setter changed the settings, clearing the mark in the same step (so that a change
  // made after this call is seen by the next).
  bool TakeChanged();

  // Binary: the protocol, then the port, 32 bits each. A short read raises the int -1.
  void Load(CFile* file);
  void Save(CFile* file) const;
  // XML: "GlobalUnsolicitedProtocol" ("UDP" in any case; anything else is TCP) and
  // "GlobalUnsolicitedPort" under `parent`; missing elements give the defaults.
  void Load(IXmlFile* xml, void* parent, const WCHAR* prefix);
  bool Save(IXmlFile* xml, void* parent, const WCHAR* prefix) const;
  // The port and protocol lines of the channel's description text.
  void AppendSettingsText(CString& text) const;

 private:
  mutable sync::OrderedMutex m_mutex{sync::LockLevel::kDriverLeaf};
  ServerSettings m_settings;
  bool m_changed = false;
};

// The one instance of the driver.
GlobalSettings& DriverGlobals();

}  // namespace nx::modbus_tcp
