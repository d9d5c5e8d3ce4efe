// A device's session with its agent (an open net-snmp session, the device's trap listener
// membership and a copy of the settings it was opened with) and the transactions it runs: a
// GET of grouped tags, a SET, a walk of a table column, or the network analyst's poll of the
// interface counters port by port.
//
// Everything here runs under the driver's channel table: on the tick thread, and on the
// receive thread when it delivers what the library reported (netsnmp_library.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/kit/transport/request_cycle.h"
#include "drivers/snmp/drv_snmp/pdu_copy.h"
#include "drivers/snmp/drv_snmp/settings.h"

class CDevice;
class CScanTag;
struct snmp_session;

namespace nx::snmp {

class CSnmpChannel;
class CSnmpDeviceSession;

inline constexpr int kPduGet = 0xA0;
inline constexpr int kPduGetNext = 0xA1;
inline constexpr int kPduSet = 0xA3;
inline constexpr int kPduAnalyst = 0;

inline constexpr int kEntryPending = 0;
inline constexpr int kEntrySucceeded = 1;
inline constexpr int kEntryFailed = 2;

struct RequestEntry {
  CScanTag* record = nullptr;
  int state = kEntryPending;
};

struct CSnmpRequestList {
  std::vector<RequestEntry> entries;
  bool tooBig = false;

  bool Empty() const { return entries.empty(); }
  void Add(CScanTag* record) { entries.push_back({record, kEntryPending}); }
  void RemoveAll() {
    entries.clear();
    tooBig = false;
  }
};

// One binding of a PDU to send: the OID, and for a SET the type letter and value text.
struct PlannedVar {
  PlannedVar(Oid oid, char typeLetter = 0, std::string text = {})
      : name(std::move(oid)), letter(typeLetter), value(std::move(text)) {}
  Oid name;
  char letter = 0;
  std::string value;
};
struct PduPlan {
  int type = kPduGet;
  std::vector<PlannedVar> vars;
};

// A transaction runs on the kit's request cycle, with the library's own time-out: each time-out
// the library reports sends the PDU again until the device's attempts are spent.
class CSnmpTransaction final : private nx::kit::RequestCycleClient<const SnmpPdu&>, private nx::kit::RequestResend {
 public:
  enum class Kind { Idle, Get, Set, Walk, Analyst };

  CSnmpTransaction(CSnmpChannel& channel, CSnmpDeviceSession& session) : m_channel(channel), m_session(session) {}

  bool Idle() const { return m_kind == Kind::Idle; }
  Kind GetKind() const { return m_kind; }
  // With the attempts of the session's device.
  void Start(CSnmpRequestList list, int pduType);
  // The PDU to send next; none ends the transaction as failed.
  bool Plan(PduPlan& plan);
  // Plans and sends the next PDU; false when none went out.
  bool Post();
  void OnResponse(const SnmpPdu& pdu) { m_cycle.Reply(pdu); }
  void OnTimeout() { m_cycle.AttemptTimedOut(); }
  void Complete(bool succeeded);

  bool counterKindReported = false;

 private:
  // The channel starts transactions, not the tick; it takes the next request on completion.
  void OnIdle() override {}
  void OnFinishedByReply() override {}
  void OnAttemptsSpent() override { Complete(false); }
  void OnReply(const SnmpPdu& pdu) override;
  void Resend() override { SendNext(); }
  // Sends the next PDU; a failure completes the transaction as failed.
  void SendNext();
  void OnGetResponse(const SnmpPdu& pdu);
  void OnWalkResponse(const SnmpPdu& pdu);
  void OnErrorStatus(const SnmpPdu& pdu);
  // 0 done, 1 send again, 2 failed.
  int OnAnalystResponse(const SnmpPdu& pdu);
  RequestEntry* EntryOf(const Oid& name);

  CSnmpChannel& m_channel;
  CSnmpDeviceSession& m_session;
  Kind m_kind = Kind::Idle;
  CSnmpRequestList m_list;
  nx::kit::RequestCycle<const SnmpPdu&> m_cycle{*this, *this};
  bool m_learningType = false;
  bool m_standardCounters = false;
  int m_currentPort = 0;
  int m_lastPort = 0;
  Oid m_walkRoot;
  Oid m_walkNext;
  std::uint32_t m_walkInstance = 0;
  std::uint32_t m_walkLimit = 0;
};

class CSnmpDeviceSession {
 public:
  // Opens the session; throws std::runtime_error when it cannot (1516 or 1513 logged unless
  // `reported`, which the opening sets or clears).
  CSnmpDeviceSession(CSnmpChannel& channel, CDevice* device, bool& reported);
  ~CSnmpDeviceSession();
  CSnmpDeviceSession(const CSnmpDeviceSession&) = delete;
  CSnmpDeviceSession& operator=(const CSnmpDeviceSession&) = delete;

  std::uint32_t Id() const { return m_id; }
  CDevice* Device() const { return m_device; }
  const SnmpDeviceSettings& Settings() const { return m_settings; }
  bool Listening() const { return !m_trapEndpoint.empty(); }
  bool SettingsDiffer(CDevice* device);
  // 1 sent (a completion follows), 0 not sent.
  int SendTransaction(CSnmpRequestList& list, int pduType);
  // Sends a PDU of the transaction in use; false when nothing went out (2549 logged once until
  // a send succeeds, and the session marked for replacement).
  bool Send(const PduPlan& plan);
  CSnmpChannel& Channel() const { return m_channel; }
  // The other transaction's counter-kind flag (3501 once per session).
  bool CounterKindReported() const;
  void OnEvent(int operation, int requestId, const SnmpPdu* pdu);
  void OnTrap(const SnmpPdu& pdu);

  bool deviceErrorReported = false;

 private:
  CSnmpChannel& m_channel;
  CDevice* m_device;
  std::uint32_t m_id;
  bool m_changed = false;
  int m_attempts = 0;  // the device's setting
  int m_requestTimeout = 0;
  DWORD m_adapter = 0xFFFFFFFFu;
  SnmpDeviceSettings m_settings;
  std::u16string m_host;
  std::uint32_t m_agentAddress = 0;
  snmp_session* m_handle = nullptr;
  std::string m_trapEndpoint;
  std::unique_ptr<CSnmpTransaction> m_transactions[2];
  int m_nextTransaction = 0;
  CSnmpTransaction* m_current = nullptr;
  int m_requestId = 0;
};

}  // namespace nx::snmp
