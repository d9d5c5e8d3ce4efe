/*
 * Runs a state machine in which a Read state starts one request and its Wait state polls until
 * that request has ended. Start takes the first step itself, and the caller then repeats Step
 * until it returns false. Results go into the caller's list, which WantedFrom searches for the
 * next object worth a request.
 */
#include "drivers/bacnet/drv_bacnet_ip/object_list_reader.h"

#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::bacnet {

void ObjectListReader::Start(ObjectList& list) {
  // A call during a reading is ignored, its list included. The list is kept by pointer and must
  // outlive the reading.
  if (m_state != State::Finished) return;
  m_communicationError = false;
  m_list = &list;
  if (!m_requests.Bound()) return;
  m_state = m_requests.ReadsWholeLists() ? State::ReadWholeList : State::ReadLength;
  Step();
}

bool ObjectListReader::Ended() {
  if (m_requests.Busy()) return false;
  // The mark stays for the rest of the reading, even if later requests succeed; only Start clears
  // it.
  if (FwGetDeviceErrorState(&m_requests.Device())) m_communicationError = true;
  return true;
}

std::optional<std::size_t> ObjectListReader::WantedFrom(std::size_t from) const {
  for (std::size_t i = from; i < m_list->size(); ++i) {
    if (Wanted((*m_list)[i].id, m_settings.importObjectTypes)) return i;
  }
  return std::nullopt;
}

void ObjectListReader::NoWantedObjects() {
  FwLogMessage(strings::kNoWantedObjects);
  m_state = State::Finished;
}

bool ObjectListReader::Step() {
  switch (m_state) {
    case State::ReadWholeList:
      Send(m_requests.ReadObjectList(m_list, kNoIndex), State::WaitWholeList);
      break;
    case State::WaitWholeList:
      if (!Ended()) break;
      if (m_list->empty()) {
        // An empty list here means the whole read brought nothing, so the element-by-element way
        // is tried.
        m_state = State::ReadLength;
      } else if (const std::optional<std::size_t> first = WantedFrom(0)) {
        m_current = *first;
        m_state = State::ReadProperties;
      } else {
        NoWantedObjects();
      }
      break;
    case State::ReadProperties:
      Send(m_requests.ReadAllProperties((*m_list)[m_current]), State::WaitProperties);
      break;
    case State::WaitProperties: {
      if (!Ended()) break;
      if ((*m_list)[m_current].properties.empty()) {
        // m_current stays put, so the name is read for this same object before the later ones.
        m_state = NamesWanted() ? State::ReadName : State::Finished;
        break;
      }
      const std::optional<std::size_t> next = WantedFrom(m_current + 1);
      m_state = next ? State::ReadProperties : State::Finished;
      if (next) m_current = *next;
      break;
    }
    case State::ReadLength:
      m_index = 0;
      // Index 0 of a BACnet array holds its element count, so there is no object to add and no
      // list is passed.
      Send(m_requests.ReadObjectList(nullptr, 0), State::WaitLength);
      break;
    case State::WaitLength:
      if (!Ended()) break;
      m_length = m_requests.ObjectListLength();
      m_index = 1;
      m_state = m_length > 0 ? State::ReadElement : State::Finished;
      break;
    case State::ReadElement:
      Send(m_requests.ReadObjectList(m_list, static_cast<std::int32_t>(m_index)), State::WaitElement);
      break;
    case State::WaitElement:
      if (!Ended()) break;
      // Elements run from 1 to m_length: with a length of 3, indexes 1, 2 and 3 are requested
      // before the wanted objects are looked for.
      if (m_index < m_length) {
        ++m_index;
        m_state = State::ReadElement;
      } else if (const std::optional<std::size_t> first = WantedFrom(0)) {
        m_current = *first;
        m_state = NamesWanted() ? State::ReadName : State::Finished;
      } else {
        NoWantedObjects();
      }
      break;
    case State::ReadName:
      Send(m_requests.ReadObjectName((*m_list)[m_current]), State::WaitName);
      break;
    case State::WaitName: {
      if (!Ended()) break;
      const std::optional<std::size_t> next = WantedFrom(m_current + 1);
      m_state = next ? State::ReadName : State::Finished;
      if (next) m_current = *next;
      break;
    }
    case State::Finished:
      break;
  }
  return m_state != State::Finished;
}

}  // namespace nx::bacnet
