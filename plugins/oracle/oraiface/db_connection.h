// A database connection of the interface layer: its Oracle objects (environment, connection,
// statements A and B), connecting and disconnecting, and the send of one value group, in two
// kinds: readings rows (__internal_vextDbConnectionMTH) and device data through the MES
// package (__internal_vextDbConnectionMES). The worker that drives a connection is in
// manager.h.
//
// The Oracle objects are used under the connection's database lock: the worker's connects
// and sends and the callers' item definitions never overlap. The settings record is
// replaced whole (ReplaceSettings) and read as a snapshot, so no half-replaced record is
// ever seen.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sync/ordered_mutex.h"
#include "plugins/oracle/oraiface/occi.h"
#include "plugins/oracle/oraiface/value_group.h"
#include "plugins/oracle/oraiface/vext.h"

// Results of sendGroup.
inline constexpr int kGroupDelivered = 0;
inline constexpr int kGroupConnectionLost = 1;
inline constexpr int kGroupRefused = 2;

class __internal_vextDbConnection {
 public:
  __internal_vextDbConnection(const vextdbconfig& database, const vextconfig& layer);
  virtual ~__internal_vextDbConnection();
  __internal_vextDbConnection(const __internal_vextDbConnection&) = delete;
  __internal_vextDbConnection& operator=(const __internal_vextDbConnection&) = delete;

  // Ends statements, connection and environment; never throws.
  virtual void disconnect();
  // True when connected or the database is disabled; false for a database out of reach
  // (6105, 6108, 6113); throws vextexception with the database's text otherwise.
  virtual bool connect();
  virtual int sendGroup(const __internal_vextValueGroup& group) = 0;

  std::shared_ptr<const vextdbconfig> Settings() const;
  void ReplaceSettings(const vextdbconfig& settings);
  const vextconfig& Layer() const { return m_layer; }
  bool DatabaseDisabled() const { return m_layer.getDbIsDisabled(); }
  // Serialises every use of the Oracle objects.
  nx::sync::OrderedMutex& DatabaseLock() { return m_databaseLock; }

 protected:
  // The base part of connect.
  bool ConnectBase();
  // Runs a kind's statement set-up after ConnectBase, turning its SQLException into
  // disconnect and false (out of reach) or vextexception.
  template <typename SetUp>
  bool ConnectWith(SetUp setUp);
  // The Oracle date of a UTC time, in the destination zone when the settings ask for it.
  oracle::occi::Date OracleDate(const FILETIME& timestamp, const vextdbconfig& settings) const;
  // Rolls back (its own failure ignored) and classifies the failure of a send.
  int FailedSend(int errorCode);
  static bool OutOfReach(int errorCode);

  oracle::occi::Environment* m_environment = nullptr;
  oracle::occi::Connection* m_connection = nullptr;
  oracle::occi::Statement* m_statementA = nullptr;
  oracle::occi::Statement* m_statementB = nullptr;

 private:
  vextconfig m_layer;
  mutable nx::sync::OrderedMutex m_settingsLock;
  std::shared_ptr<const vextdbconfig> m_settings;
  nx::sync::OrderedMutex m_databaseLock;
};

class __internal_vextDbConnectionMTH : public __internal_vextDbConnection {
 public:
  using __internal_vextDbConnection::__internal_vextDbConnection;
  bool connect() override;
  int sendGroup(const __internal_vextValueGroup& group) override;

 private:
  unsigned int NextGroupNumber();
  void InsertReadings(unsigned int groupNumber, const __internal_vextValueEntry& entry, const vextdbconfig& settings);
};

class __internal_vextDbConnectionMES : public __internal_vextDbConnection {
 public:
  using __internal_vextDbConnection::__internal_vextDbConnection;
  bool connect() override;
  int sendGroup(const __internal_vextValueGroup& group) override;
  // On the caller's thread; throw vextexception with the procedure's or the database's text,
  // or when no database connection is open (while the worker reconnects).
  void DefineItem(const WCHAR* name, const WCHAR* description, uint32_t expiryMs);
  void DeleteItem(const WCHAR* name);

 private:
  std::string UserName(const vextdbconfig& settings) const;
  std::string ItemTagCode(const WCHAR* name) const;
};

inline constexpr const char* kDeviceDataBlock =
    "BEGIN qa_device_pub.set_device_data_bulk(1.0, 'F', 100, :1, 'OPC', :2, :3, :4, :5, 'T', :6, :7, :8); END;";
inline constexpr const char* kDefineItemBlock =
    "BEGIN qa_device_pub.add_device_info_bulk(1.0, 'F', 100, :1, 'OPC', :2, :3, :4, 'T', :5, :6, :7); END;";
inline constexpr const char* kDeleteItemBlock =
    "BEGIN qa_device_pub.delete_device_info_bulk(1.0, 'F', 100, :1, 'OPC', :2, 'T', :3, :4, :5); END;";
inline constexpr const char* kCreateSequence =
    "CREATE SEQUENCE valdora_ora_connector_seq MINVALUE 0 MAXVALUE 4294967295 START WITH 0 INCREMENT BY 1 CACHE 8";
inline constexpr const char* kNextGroupNumber = "SELECT valdora_ora_connector_seq.nextval FROM DUAL";
inline constexpr const char* kInsertReading =
    "INSERT INTO MTH_TAG_READINGS_RAW (GROUP_ID,READING_TIME,TAG_CODE,TAG_DATA,CREATION_DATE,QUALITY_FLAG) VALUES "
    "(:1,:2,:3,:4,SYSDATE,:5)";
