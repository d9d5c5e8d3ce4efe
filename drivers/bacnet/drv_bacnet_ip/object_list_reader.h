// Reads a device's objects for its tag generation, one request at a time on the engine
// thread: with ReadPropertyMultiple and segmented replies the whole object list and then every
// wanted object's properties (ALL), names included; otherwise, or when the whole list cannot be
// read, the list element by element, and the names alone where object names are group names.
// Once an object yields no properties, only names are read for it and the objects after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_requests.h"
#include "drivers/bacnet/drv_bacnet_ip/object_list.h"

namespace nx::bacnet {

class ObjectListReader {
 public:
  ObjectListReader(DeviceRequests& requests, const BacnetDeviceSettings& settings)
      : m_requests(requests), m_settings(settings) {}

  // Begins filling `list` from a bound device (the client refreshed just before); a device that
  // is not bound finishes at once.
  void Start(ObjectList& list);
  // One step; false once the reading has finished.
  bool Step();
  // The device was in error after one of the requests.
  bool CommunicationError() const { return m_communicationError; }

 private:
  enum class State : std::uint8_t {
    ReadWholeList,
    WaitWholeList,
    ReadProperties,
    WaitProperties,
    ReadLength,
    WaitLength,
    ReadElement,
    WaitElement,
    ReadName,
    WaitName,
    Finished,
  };

  // False while the request is under way; then notes whether the device is in error.
  bool Ended();
  // The first wanted object from `from` on.
  std::optional<std::size_t> WantedFrom(std::size_t from) const;
  void NoWantedObjects();
  bool NamesWanted() const { return (m_settings.generationOptions & kObjectNamesAsGroups) != 0; }
  // Starts a request, or finishes when it cannot start.
  void Send(bool started, State next) { m_state = started ? next : State::Finished; }

  DeviceRequests& m_requests;
  const BacnetDeviceSettings m_settings;
  State m_state = State::Finished;
  ObjectList* m_list = nullptr;
  std::size_t m_current = 0;
  std::uint32_t m_length = 0;
  std::uint32_t m_index = 0;
  bool m_communicationError = false;
};

}  // namespace nx::bacnet
