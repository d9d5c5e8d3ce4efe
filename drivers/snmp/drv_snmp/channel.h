// The driver's object for one channel: the server's channel and the framework's context of
// it, the device sessions of its devices, and the request loop that turns the framework's
// requests into SNMP transactions (one outstanding at a time) and their outcome into tag
// updates, write completions and device errors.
//
// Runs under the driver's channel table only: on the tick thread, and on the receive thread
// when it delivers what the library reported.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "drivers/snmp/drv_snmp/generation.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/session.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::snmp {

class CSnmpChannel {
 public:
  CSnmpChannel(CChannelContext* context, CChannel* channel);
  ~CSnmpChannel();

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice* device);

  CChannelContext* Context() const { return m_context; }
  CChannel* Channel() const { return m_channel; }

  // A response, time-out or send failure of one of this channel's sessions; false when the
  // session is not this channel's.
  bool Deliver(const NetSnmpEvent& event);
  // A trap for one of this channel's sessions; false when the session is not this channel's.
  bool DeliverTrap(std::uint32_t sessionId, const SnmpPdu& pdu);

  // The end of a transaction with the requests it carried.
  void CompleteTransaction(CSnmpRequestList& list, bool succeeded);

  // What is reported once per device until it works again.
  struct DeviceFlags {
    bool openFailureReported = false;
    bool sendFailureReported = false;
    bool trapFailureReported = false;
  };
  DeviceFlags& FlagsOf(CDevice* device) { return m_flags[device]; }

 private:
  void RunRequests();
  CSnmpDeviceSession* EnsureDeviceSession(CScanTag* record);
  CSnmpDeviceSession* SessionOf(CDevice* device);
  void ServeInternalTag(CScanTag* record);
  void ServeTrapTag(CScanTag* record);
  bool ReadEvent(CSnmpDeviceSession* session, CScanTag* record);
  bool ReadAnalyst(CScanTag* record);
  // A block member answered from what the driver holds.
  void ServeMember(CScanTag* record);
  // Sends the list; true when it went out. A read list that could not go out is failed here.
  bool SendList(CSnmpDeviceSession* session, int pduType);
  void FailUnsent();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  std::map<CDevice*, std::unique_ptr<CSnmpDeviceSession>> m_sessions;
  std::map<CDevice*, std::u16string> m_deviceIds;
  std::map<CDevice*, DeviceFlags> m_flags;
  bool m_outstanding = false;
  CSnmpRequestList m_list;
  CScanTag* m_heldOver = nullptr;
  CSnmpTagGeneration m_generation;  // last: a running generation ends before the rest goes
};

}  // namespace nx::snmp
