/*
 * Turns a tag's request into a Modbus PDU, runs it in process against the unit's map and reports
 * the outcome to the framework. ServeFromUnit weighs the time-out first, then asks for the map and
 * passes the record to Read or Write, which both go through Exchange. The reply buffer belongs to
 * the caller of Exchange and must outlive the verdict. Every path ends in a single framework
 * completion call, so a new early return needs one of its own.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/local_slave_tags.h"

#include <optional>

#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/request_pdu.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"
#include "drivers/modbus/drv_modbus_tcp/slave/unit_map_serve.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::modbus_tcp {
namespace {

using modbus_slave::Table;
using modbus_slave::UnitMap;
using modbus_slave::UnitMaps;

// A tag of the input areas is written into them; the write functions otherwise name coils and
// holding registers.
modbus_slave::WriteTargets TargetsOf(const TagFields& fields) {
  modbus_slave::WriteTargets targets;
  if (fields.tcp.area == modbus::TcpArea::InputCoils) targets.bits = Table::DiscreteInputs;
  if (fields.tcp.area == modbus::TcpArea::InputRegisters) targets.registers = Table::InputRegisters;
  return targets;
}

// Serves the request from the map; the verdict's data point into `reply`.
modbus::Verdict Exchange(UnitMaps& maps, UnitMap& map, const modbus::Request& request,
                         const modbus_slave::WriteTargets& targets, modbus::ReplyPdu& reply) {
  // Only the first `length` bytes of the buffer are the reply; the check must not see the rest.
  const std::size_t length = modbus_slave::ServeFromUnitMap(maps, map, request.Pdu(), reply, targets);
  return modbus::CheckPdu(request, std::span<const std::uint8_t>(reply).first(length));
}

// Any other function code gives no table, and AllWritten then answers false.
std::optional<Table> ReadTable(std::uint8_t function) {
  switch (function) {
    case modbus::fc::kReadCoils:
      return Table::Coils;
    case modbus::fc::kReadDiscreteInputs:
      return Table::DiscreteInputs;
    case modbus::fc::kReadHoldingRegisters:
      return Table::HoldingRegisters;
    case modbus::fc::kReadInputRegisters:
      return Table::InputRegisters;
    default:
      return std::nullopt;
  }
}

// Whether every coil or register the read asks for has been written.
bool AllWritten(UnitMaps& maps, const UnitMap& map, const modbus::Request& read) {
  const std::span<const std::uint8_t> pdu = read.Pdu();
  // A read PDU is the function code, two bytes of start and two of count. The size is tested
  // before pdu[0] is touched, so a shorter PDU counts as not written.
  const std::optional<Table> table = pdu.size() >= 5 ? ReadTable(pdu[0]) : std::nullopt;
  if (!table) return false;
  // High byte first: 0x01 and 0x2C give 256 + 44 = 300.
  const auto start = static_cast<std::uint32_t>(pdu[1] << 8 | pdu[2]);
  const auto count = static_cast<std::uint32_t>(pdu[3] << 8 | pdu[4]);
  sync::ReadLock lock(maps.Guard(*table));
  return map.AllWritten(*table, start, count);
}

void Read(UnitMaps& maps, UnitMap& map, const DeviceSettings& settings, CScanTag& record) {
  const std::optional<modbus::Request> request = BuildReadRequest(record);
  modbus::ReplyPdu reply{};
  const std::optional<modbus::Verdict> verdict =
      request ? std::optional(Exchange(maps, map, *request, {}, reply)) : std::nullopt;
  // The order of the tests matters: a verdict exists only if the request does, so the later tests
  // may dereference both. The data are stored before the written flags are looked at, so a read
  // can still fail after StoreReadData has succeeded.
  if (!verdict || verdict->cause != modbus::Cause::Ok ||
      !StoreReadData(record, verdict->data, static_cast<BYTE*>(FwGetTagData(&record))) ||
      (settings.badUntilWrite && !AllWritten(maps, map, *request))) {
    FwReadFailed(&record, false, false);
    return;
  }
  FwReadSucceeded(&record, true);
}

// When the new value must be merged with what the register holds, the map is read first and the
// result goes into BuildWriteRequest; otherwise `current` stays empty.
void Write(UnitMaps& maps, UnitMap& map, CScanTag& record) {
  const modbus_slave::WriteTargets targets = TargetsOf(FieldsOf(record));
  modbus::ReplyPdu reply{};
  std::optional<std::uint16_t> current;
  if (modbus::NeedsReadBeforeWrite(record)) {
    const std::optional<modbus::Request> read = BuildReadRequest(record);
    const std::optional<modbus::Verdict> verdict =
        read ? std::optional(Exchange(maps, map, *read, targets, reply)) : std::nullopt;
    // GetU16 takes exactly two bytes, so a shorter reply has to be turned away before first(2).
    if (!verdict || verdict->cause != modbus::Cause::Ok || verdict->data.size() < 2) {
      FailLocalRequest(record);
      return;
    }
    // The register is copied out as a number here, which lets the write below reuse `reply`.
    current = modbus::GetU16(std::span<const std::uint8_t, 2>(verdict->data.first(2)), OrderOf(record));
  }
  const std::optional<modbus::Request> write = BuildWriteRequest(record, current);
  if (!write || Exchange(maps, map, *write, targets, reply).cause != modbus::Cause::Ok) {
    FailLocalRequest(record);
    return;
  }
  // Reached only once the map has accepted the write; a refused one returns above without this
  // assignment.
  if (FieldsOf(record).writeOnly) record.value = record.writeValue;
  FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
}

}  // namespace

void ServeFromUnit(UnitMaps& maps, std::uint8_t unit, CScanTag& record) {
  const DeviceSettings settings = DeviceSettingsOf(record.device);
  // The access time is the one NoteUnitAccess renews. The test comes before Allocate, so a
  // timed-out request never asks for a map.
  if (SlaveTimeoutElapsed(settings.communicationsTimeoutS, maps.AccessTime(unit), GetTickCount())) {
    if (record.flags.writeRequest) {
      FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
    return;
  }
  UnitMap& map = maps.Allocate(unit);
  if (record.flags.writeRequest) {
    Write(maps, map, record);
  } else {
    Read(maps, map, settings, record);
  }
}

// Needs neither map nor table, so callers can use it when there is no slave, no usable device ID
// or no image. It completes the record, so nothing else may complete it afterwards.
void FailLocalRequest(CScanTag& record) {
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
  } else {
    FwReadFailed(&record, false, false);
  }
}

}  // namespace nx::modbus_tcp
