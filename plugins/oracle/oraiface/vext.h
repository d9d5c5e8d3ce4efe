// The Oracle interface layer's public interface: the settings of the layer (vextconfig) and
// of one database connection (vextdbconfig), the error every function raises
// (vextexception), the records of items and values, and the functions the connector calls.
//
// Every string a class keeps is its own heap copy; null stands for "none". Every failure is
// a thrown vextexception (by value; catch it by reference). The functions may be called
// from any thread; none of them waits on a database while it holds a lock that
// vextupdateitems needs, so value updates never wait for a database.
#pragma once

#include <cstdint>

#include "platform/com/variant.h"
#include "platform/win/time.h"
#include "platform/win/time_zone.h"
#include "platform/win/types.h"

using vextlogfunc = void (*)(const WCHAR* line);

class vextconfig {
 public:
  vextconfig();
  explicit vextconfig(vextlogfunc logFunction);
  vextconfig(const vextconfig& other);
  ~vextconfig();
  vextconfig& operator=(const vextconfig& other);

  vextlogfunc getLogFunc() const { return m_logFunction; }
  const WCHAR* getItemPrependIdentifier() const { return m_itemPrependIdentifier; }
  void setItemPrependIdentifier(const WCHAR* prefix);
  const WCHAR* getStoragePath() const { return m_storagePath; }
  void setStoragePath(const WCHAR* path);
  bool getDbIsDisabled() const { return m_dbIsDisabled; }
  void setDbIsDisabled(bool disabled) { m_dbIsDisabled = disabled; }

 private:
  vextlogfunc m_logFunction = nullptr;
  WCHAR* m_itemPrependIdentifier = nullptr;
  WCHAR* m_storagePath = nullptr;
  bool m_dbIsDisabled = false;
  uint64_t m_reserved[6] = {};
};

class vextdbconfig {
 public:
  enum vextdbtype : int32_t { MTH = 1, MES = 2 };

  vextdbconfig();
  // Throws "vextconfig: invalid arguments." when any of the three texts is null.
  vextdbconfig(const char* userName, const char* password, const char* connectString, vextdbtype type);
  vextdbconfig(const vextdbconfig& other);
  ~vextdbconfig();
  vextdbconfig& operator=(const vextdbconfig& other);

  void setMESUserName(const char* name);
  // Non-null: converts readings' times to that zone; null: no conversion.
  void setDestinationTimezone(const TIME_ZONE_INFORMATION* zone);
  const char* getDbUserName() const { return m_userName; }
  const char* getDbPassword() const { return m_password; }
  const char* getDbConnectString() const { return m_connectString; }
  const char* getMESUserName() const { return m_mesUserName; }
  vextdbtype getDbType() const { return m_type; }
  bool getDoConvTZ() const { return m_convertTimeZone; }
  const TIME_ZONE_INFORMATION* getConvTZI() const { return &m_zone; }

 private:
  char* m_userName = nullptr;
  char* m_password = nullptr;
  char* m_connectString = nullptr;
  vextdbtype m_type = MTH;
  bool m_convertTimeZone = false;
  TIME_ZONE_INFORMATION m_zone{};
  char* m_mesUserName = nullptr;
  uint64_t m_reserved[6] = {};
};

class vextexception {
 public:
  explicit vextexception(const char* message);
  vextexception(const vextexception& other);
  ~vextexception();
  vextexception& operator=(const vextexception& other);
  const char* getMessage() { return m_message; }

 private:
  char* m_message = nullptr;
};

struct vextitemdef {
  const WCHAR* parentName;  // the complex tag of an element; null for a simple tag
  const WCHAR* name;        // required
};

struct vextitemvalue {
  uint32_t itemHandle;
  VARIANT value;
  uint16_t quality;
  FILETIME timestamp;  // UTC
};

// Nothing reads or writes its fields.
struct vextstatus {
  uint32_t reserved = 0;
};

void vextinitialize(vextconfig& config);
void vextdeinitialize();
uint32_t vextregisterconnection(const vextdbconfig& config);
void vextupdateconnection(uint32_t connection, const vextdbconfig& config);
void vextpurgeconnection(uint32_t connection);
void vextderegisterconnection(uint32_t connection, bool storePending);
uint32_t vextregisteritem(const vextitemdef& item);
void vextderegisteritem(uint32_t item, bool flag);
void vextupdateitems(bool skipBadItems, uint32_t valueCount, const vextitemvalue* values, uint32_t connectionCount,
                     const uint32_t* connections);
void vextaddMESitem(uint32_t connection, const WCHAR* name, const WCHAR* description, uint32_t expiryMs);
void vextdeleteMESitem(uint32_t connection, const WCHAR* name);
void vquerystatus(vextstatus& status);
