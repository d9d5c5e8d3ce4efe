// Response and trap PDUs built from arbitrary input with net-snmp's own PDU calls, copied as
// the driver copies what the library hands over, then turned into tag values of every data
// type, trap records and event texts. Input: command, version, error status and index, trap
// numbers, field count, a source address of four bytes, the enterprise OID (a length, then one
// byte per sub-identifier), then bindings (type, name length and bytes, value length and
// bytes) to the end.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/pdu_copy.h"
#include "drivers/snmp/drv_snmp/registry.h"
#include "drivers/snmp/drv_snmp/tag_info.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "drivers/snmp/drv_snmp/traps.h"
#include "drivers/snmp/drv_snmp/values.h"

// Last: the library's headers define macros of their own.
#include "drivers/snmp/drv_snmp/netsnmp_calls.h"

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  bool More() const { return at < size; }
};

const int kCommands[] = {SNMP_MSG_RESPONSE, SNMP_MSG_TRAP, SNMP_MSG_TRAP2, SNMP_MSG_REPORT, SNMP_MSG_GET};
const int kDataTypes[] = {DATATYPE_STRING, DATATYPE_BOOLEAN, DATATYPE_SHORT,  DATATYPE_WORD,
                          DATATYPE_LONG,   DATATYPE_DWORD,   DATATYPE_DOUBLE, DATATYPE_FLOAT};

// The PDU from the input, built by the library; null when it makes none.
netsnmp_pdu* BuildPdu(const nx::snmp::NetSnmpCalls& call, Input& in) {
  netsnmp_pdu* pdu = call.snmp_pdu_create(kCommands[in.Byte() % std::size(kCommands)]);
  if (pdu == nullptr) return nullptr;
  const std::uint8_t version = in.Byte() % 4;
  pdu->version = version == 2 ? SNMP_VERSION_3 : version == 3 ? 7 : version;
  pdu->errstat = in.Byte() % 20;
  pdu->errindex = in.Byte() % 8;
  pdu->trap_type = in.Byte() % 9;
  pdu->specific_type = in.Byte();
  pdu->time = in.Byte();
  // The source address, where the library keeps a received PDU's.
  auto* source = static_cast<sockaddr_in*>(std::calloc(1, sizeof(sockaddr_in)));
  source->sin_family = AF_INET;
  for (int i = 0; i < 4; ++i) reinterpret_cast<std::uint8_t*>(&source->sin_addr.s_addr)[i] = in.Byte();
  pdu->transport_data = source;
  pdu->transport_data_length = sizeof(sockaddr_in);
  const std::size_t enterprise = in.Byte() % 20;
  if (enterprise > 0) {
    pdu->enterprise = static_cast<oid*>(std::calloc(enterprise, sizeof(oid)));
    for (std::size_t i = 0; i < enterprise; ++i) pdu->enterprise[i] = in.Byte();
    pdu->enterprise_length = enterprise;
  }
  while (in.More()) {
    const std::uint8_t type = in.Byte();
    oid name[MAX_OID_LEN];
    const std::size_t nameLength = 1 + in.Byte() % 40;
    for (std::size_t i = 0; i < nameLength; ++i) name[i] = in.Byte();
    const std::size_t valueLength = in.Byte() % 64;
    std::vector<std::uint8_t> value(valueLength);
    for (std::uint8_t& byte : value) byte = in.Byte();
    call.snmp_pdu_add_variable(pdu, name, nameLength, type, value.empty() ? nullptr : value.data(), value.size());
  }
  return pdu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The library's folder, removed again when the program ends.
  static const nx::snmp::test::SnmpTestFolder folder;
  static const bool started = [] {
    nx::snmp::SetNetSnmpFolder(folder.WidePath());
    nx::snmp::StartNetSnmp(false);
    return true;
  }();
  (void)started;
  Input in{data, size};
  const std::uint8_t fieldCount = size > 7 ? data[7] % 16 : 0;
  nx::snmp::SnmpPdu copy;
  bool built = false;
  nx::snmp::WithNetSnmp([&](const nx::snmp::NetSnmpCalls& call) {
    netsnmp_pdu* pdu = BuildPdu(call, in);
    if (pdu == nullptr) return;
    copy = nx::snmp::CopyPdu(*pdu);
    call.snmp_free_pdu(pdu);
    built = true;
  });
  if (!built) return 0;
  for (const nx::snmp::SnmpVar& var : copy.vars) {
    const char letter = nx::snmp::LearnedLetter(var);
    for (int type : kDataTypes) {
      CVariantValue value = nx::snmp::ConvertValue(var, type, letter);
      CVariantValue walked = nx::snmp::ConvertValue(var, type, letter, false);
      (void)value.GetDouble();
      (void)walked.GetDouble();
    }
    (void)nx::snmp::TrapValueText(var);
    (void)nx::snmp::EventFieldText(var);
  }
  const nx::snmp::CTrapEvent event = nx::snmp::BuildTrapEvent(copy, fieldCount, "12/31/2026 23:59:59");
  if (event.fields.empty() || (fieldCount > 0 && event.fields.size() > static_cast<std::size_t>(fieldCount) + 3)) {
    __builtin_trap();
  }
  nx::snmp::CSnmpMonitoredObject object(1, copy.enterprise);
  nx::snmp::UpdateTrapRecord(object, copy, "12/31/2026 23:59:59");
  if (object.trapSlots.empty() || object.trapSlots.size() > 1025 ||
      object.trapSlots[0].items.size() != 2 * copy.vars.size()) {
    __builtin_trap();
  }
  nx::snmp::CSnmpTagInfo info;
  info.trapVersion = static_cast<std::uint32_t>(copy.version == 0 ? 0 : 1);
  for (std::uint32_t slot : {0u, 1u, 12u, 1024u}) {
    info.port = slot;
    for (std::uint32_t field = 0; field < 12; ++field) {
      info.instanceNumber = field;
      CVariantValue value;
      (void)nx::snmp::ReadTrapTag(object, info, value);
    }
  }
  return 0;
}
