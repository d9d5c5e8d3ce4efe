// The simulated CNC library (cnc_control.h).
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "common/contract/focas_api.h"
#include "drivers/ge/tests/sim/cnc/cnc_control.h"
#include "platform/sync/message_queue.h"
#include "platform/win/types.h"
#include "tests/sim/stand_in.h"

namespace nx::sim::cnc {
namespace {

// The area number a caller passes is the index both into a row of kPmcLast and into Cnc::pmc, so
// the three must stay in step.
constexpr int kPmcAreas = 13;
// The library's macro functions accept numbers 1 to this one; SetMacro and Macro on the test's
// side do not check it.
constexpr int kMacroLimit = 9999;

// The last byte of each PMC area (G F Y X A R T K C D M N E) by model.
constexpr std::uint16_t kPmcLast[6][kPmcAreas] = {
    {511, 511, 127, 127, 124, 9199, 299, 909, 199, 9999, 0, 0, 0},
    {2511, 2511, 127, 127, 124, 9119, 299, 909, 199, 9999, 511, 511, 7999},
    {2511, 2511, 127, 127, 124, 9119, 299, 909, 199, 9999, 511, 511, 7999},
    {2511, 2511, 127, 127, 124, 9119, 299, 909, 199, 9999, 511, 511, 7999},
    {2511, 2511, 1051, 1051, 124, 9119, 299, 909, 199, 9999, 511, 511, 7999},
    {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767},
};

// What one simulated CNC holds. The maps are sparse and keyed by number and type, or number and
// axis: an entry nobody set reads as 0, and a macro nobody set reads as vacant, because the
// lookups create a default entry. The PMC vectors are empty until AddCnc sizes them.
struct Cnc {
  Model model = Model::Series16i;
  std::array<std::vector<std::uint8_t>, kPmcAreas> pmc;
  std::map<std::pair<int, int>, std::int32_t> toolOffsets;
  std::map<std::pair<int, int>, std::int32_t> workOffsets;
  std::map<int, MacroValue> macros;
};

// Copies the bytes instead of casting the pointer, so a field may lie at any alignment. The caller
// has to check the buffer's length first.
template <typename T>
T Get(const void* buffer, std::size_t at) {
  T value;
  std::memcpy(&value, static_cast<const std::uint8_t*>(buffer) + at, sizeof(T));
  return value;
}

// T sets how many bytes are written, so callers name it: Put<SHORT> with an int argument still
// writes two bytes.
template <typename T>
void Put(void* buffer, std::size_t at, T value) {
  std::memcpy(static_cast<std::uint8_t*>(buffer) + at, &value, sizeof(T));
}

// The CNCs, handles and unsolicited sessions behind both the exported functions and the test's
// control. One mutex guards all of it: each public method that touches the state locks it, while
// SessionOf, Find and ByHandle expect it to be held already. The mutex is not recursive, so a
// method must not call another locking method while it holds the lock.
class Library final : public Control {
 public:
  void Reset() override {
    std::lock_guard lock(m_mutex);
    m_cncs.clear();
    m_handles.clear();
    // Numbering starts over, so a handle kept from before the reset is refused only until its
    // number is given out again.
    m_nextHandle = 1;
    m_detail = 0;
    m_blocks.clear();
    m_sessions.clear();
    m_pending.clear();
    m_nextMessage = 1;
  }

  void AddCnc(const std::string& address, std::uint16_t port, Model model) override {
    std::lock_guard lock(m_mutex);
    Cnc& cnc = m_cncs[{address, port}];
    // Adding an address and port again wipes that CNC's data. Handles open to it go on working, as
    // they name the CNC by address and port and not by pointer.
    cnc = Cnc{};
    cnc.model = model;
    for (int area = 0; area < kPmcAreas; ++area) {
      // The table gives the last byte's number, so the size is one more: 511 makes 512 bytes,
      // numbered 0 to 511.
      cnc.pmc[static_cast<std::size_t>(area)].assign(kPmcLast[static_cast<int>(model)][area] + std::size_t{1}, 0);
    }
  }

  void SetPmc(const std::string& address, int area, int first, const std::vector<std::uint8_t>& bytes) override {
    std::lock_guard lock(m_mutex);
    if (Cnc* cnc = Find(address); cnc != nullptr && area >= 0 && area < kPmcAreas) {
      auto& data = cnc->pmc[static_cast<std::size_t>(area)];
      // Bytes that would fall past the area's end are dropped without a sign, as is the whole call
      // for an unknown address or area.
      for (std::size_t i = 0; i < bytes.size() && first + i < data.size(); ++i) data[first + i] = bytes[i];
    }
  }

  std::vector<std::uint8_t> Pmc(const std::string& address, int area, int first, int count) override {
    std::lock_guard lock(m_mutex);
    std::vector<std::uint8_t> bytes;
    if (Cnc* cnc = Find(address); cnc != nullptr && area >= 0 && area < kPmcAreas) {
      const auto& data = cnc->pmc[static_cast<std::size_t>(area)];
      // Gives fewer than count bytes when the range runs past the area's end, and none for an
      // unknown address or area.
      for (int i = first; i < first + count && i < static_cast<int>(data.size()); ++i) bytes.push_back(data[i]);
    }
    return bytes;
  }

  void SetToolOffset(const std::string& address, int number, int type, std::int32_t value) override {
    std::lock_guard lock(m_mutex);
    if (Cnc* cnc = Find(address)) cnc->toolOffsets[{number, type}] = value;
  }
  std::int32_t ToolOffset(const std::string& address, int number, int type) override {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = Find(address);
    // An offset never set and an unknown CNC both read as 0, so the result does not tell them
    // apart.
    return cnc == nullptr ? 0 : cnc->toolOffsets[{number, type}];
  }
  void SetWorkOffset(const std::string& address, int number, int axis, std::int32_t value) override {
    std::lock_guard lock(m_mutex);
    if (Cnc* cnc = Find(address)) cnc->workOffsets[{number, axis}] = value;
  }
  std::int32_t WorkOffset(const std::string& address, int number, int axis) override {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = Find(address);
    return cnc == nullptr ? 0 : cnc->workOffsets[{number, axis}];
  }
  void SetMacro(const std::string& address, int number, MacroValue value) override {
    std::lock_guard lock(m_mutex);
    if (Cnc* cnc = Find(address)) cnc->macros[number] = value;
  }
  MacroValue Macro(const std::string& address, int number) override {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = Find(address);
    return cnc == nullptr ? MacroValue{} : cnc->macros[number];
  }
  void SetDetailError(std::int16_t detail) override {
    std::lock_guard lock(m_mutex);
    // One number for the whole library, not one for each CNC or handle.
    m_detail = detail;
  }

  std::vector<HandleState> Handles() override {
    std::lock_guard lock(m_mutex);
    std::vector<HandleState> handles;
    // The map is ordered, so the handles come out by ascending number.
    for (const auto& [number, state] : m_handles) handles.push_back(state);
    return handles;
  }

  std::vector<std::vector<std::uint8_t>> ParameterBlocks() override {
    std::lock_guard lock(m_mutex);
    // Returned as a copy made under the lock, so the caller can look through it while other
    // threads go on calling.
    return m_blocks;
  }

  std::vector<UnsolicitedSession> Sessions() override {
    std::lock_guard lock(m_mutex);
    return m_sessions;
  }

  bool Notify(std::int16_t message, std::int32_t kind, std::intptr_t argument) override {
    HWND window = nullptr;
    std::int32_t slot = 0;
    {
      std::lock_guard lock(m_mutex);
      const UnsolicitedSession* session = SessionOf(message);
      if (session == nullptr) return false;
      // Window and slot are copied out because the session pointer is good only while the lock is
      // held; a Start or Stop on another thread may move or remove the entry.
      window = session->window;
      slot = session->slot;
    }
    // Posted outside the lock: the window's thread may be inside the library.
    return PostMessageW(window, WM_APP + static_cast<UINT>(slot), static_cast<WPARAM>(static_cast<std::intptr_t>(kind)),
                        argument) != FALSE;
  }

  bool SendMessage(std::int16_t message, const std::vector<std::vector<std::uint8_t>>& areas) override {
    {
      std::lock_guard lock(m_mutex);
      if (SessionOf(message) == nullptr) return false;
      // The areas are stored before the post, so a window that reacts at once finds them. A second
      // send before the read replaces the first one's areas.
      m_pending[message] = areas;
    }
    // Called after the inner block has released the lock, since Notify takes it itself. The
    // message number goes along as the argument, which is what ReadMessage looks the areas up by.
    return Notify(message, 0, message);
  }

  // ---- the library's functions, after the call site let them go on ----

  short Connect(const char* address, USHORT port, LONG timeout, USHORT* handle) {
    std::lock_guard lock(m_mutex);
    // The null check has to come first: the lookup below builds a std::string from the address.
    if (address == nullptr || handle == nullptr) return kAttribute;
    if (m_cncs.find({address, port}) == m_cncs.end()) return kSocket;
    // The counter moves on and does not go back to a freed number, so a handle used after Free
    // normally meets kBadHandle instead of another connection.
    const std::uint16_t number = m_nextHandle++;
    m_handles[number] = {number, address, port, timeout};
    *handle = number;
    return kOk;
  }

  short Free(USHORT handle) {
    std::lock_guard lock(m_mutex);
    // Erase tells by its count whether the handle was open, so freeing it twice gives kBadHandle
    // the second time. A session started with the handle stays listed.
    return m_handles.erase(handle) == 1 ? kOk : kBadHandle;
  }

  short SetTimeout(USHORT handle, LONG timeout) {
    std::lock_guard lock(m_mutex);
    const auto found = m_handles.find(handle);
    if (found == m_handles.end()) return kBadHandle;
    // Kept only for Handles() to show; no call in this class waits by it.
    found->second.timeoutSeconds = timeout;
    return kOk;
  }

  // The buffer begins with an 8-byte header of area, kind, first and last, two bytes each, and the
  // data follows at offset 8. Nothing is written to it unless every check passes.
  short ReadPmc(USHORT handle, SHORT area, SHORT kind, USHORT first, USHORT last, USHORT length, void* buffer) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    if (area < 0 || area >= kPmcAreas || kind != 0 || buffer == nullptr) return kAttribute;
    // The length counts header and data: bytes 100 to 103 need 4 + 8 = 12. The order of the ends
    // is tested first, so the count is at least one.
    if (last < first || length != last - first + 1 + 8) return kLength;
    const auto& data = cnc->pmc[static_cast<std::size_t>(area)];
    // Since first is not above last, testing last alone keeps the whole range inside the area.
    if (last >= data.size()) return kNumber;
    Put<SHORT>(buffer, 0, area);
    Put<SHORT>(buffer, 2, kind);
    Put<USHORT>(buffer, 4, first);
    Put<USHORT>(buffer, 6, last);
    std::memcpy(static_cast<std::uint8_t*>(buffer) + 8, data.data() + first, last - first + std::size_t{1});
    return kOk;
  }

  short WritePmc(USHORT handle, SHORT length, void* buffer) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    // Nine is the header and one data byte, so the header fields below can be read without running
    // past the stated length.
    if (buffer == nullptr || length < 9) return kLength;
    const auto area = Get<SHORT>(buffer, 0);
    const auto first = Get<USHORT>(buffer, 4);
    const auto last = Get<USHORT>(buffer, 6);
    if (area < 0 || area >= kPmcAreas || Get<SHORT>(buffer, 2) != 0) return kAttribute;
    if (last < first || length != last - first + 1 + 8) return kLength;
    auto& data = cnc->pmc[static_cast<std::size_t>(area)];
    if (last >= data.size()) return kNumber;
    // The layout is the one ReadPmc fills, so a block it read can be written back as it is.
    std::memcpy(data.data() + first, static_cast<const std::uint8_t*>(buffer) + 8, last - first + std::size_t{1});
    return kOk;
  }

  // Serves tool and work offsets alike: second is the offset's type for a tool and its axis for a
  // work offset, and together with the number it is the map's key.
  short ReadOffset(bool tool, USHORT handle, SHORT number, SHORT second, SHORT length, void* buffer) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    // The two calls state different lengths, but both get just the 8 bytes of number, second and
    // one value; for a work offset the other 28 bytes stay as the caller left them.
    if (buffer == nullptr || length != (tool ? 8 : 36)) return kLength;
    auto& offsets = tool ? cnc->toolOffsets : cnc->workOffsets;
    Put<SHORT>(buffer, 0, number);
    Put<SHORT>(buffer, 2, second);
    Put<std::int32_t>(buffer, 4, offsets[{number, second}]);
    return kOk;
  }

  // Takes any number and type or axis, creating the entry when it is new. The block length is
  // checked by the exported functions, which alone see it.
  short WriteOffset(bool tool, USHORT handle, SHORT number, SHORT second, std::int32_t value) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    (tool ? cnc->toolOffsets : cnc->workOffsets)[{number, second}] = value;
    return kOk;
  }

  short ReadMacro(USHORT handle, SHORT number, SHORT length, void* buffer) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    // The caller must state 12 bytes, of which the first 10 are filled: number, a zero, the
    // mantissa at 4 and the exponent at 8.
    if (buffer == nullptr || length != 12) return kLength;
    if (number < 1 || number > kMacroLimit) return kNumber;
    const MacroValue value = cnc->macros[number];
    Put<SHORT>(buffer, 0, number);
    Put<SHORT>(buffer, 2, 0);
    Put<std::int32_t>(buffer, 4, value.mantissa);
    Put<std::int16_t>(buffer, 8, value.exponent);
    return kOk;
  }

  short WriteMacro(USHORT handle, SHORT number, SHORT length, LONG mantissa, SHORT exponent) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    if (length != 10) return kLength;
    if (number < 1 || number > kMacroLimit) return kNumber;
    // A mantissa of 0 with exponent -1 makes the variable vacant again.
    cnc->macros[number] = {mantissa, exponent};
    return kOk;
  }

  short ReadMacroRange(USHORT handle, SHORT first, SHORT last, SHORT length, void* buffer) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    // A header of 8 bytes and 8 for each macro: 100 to 102 need 3 * 8 + 8 = 32.
    if (buffer == nullptr || last < first || length != (last - first + 1) * 8 + 8) return kLength;
    if (first < 1 || last > kMacroLimit) return kNumber;
    Put<SHORT>(buffer, 0, first);
    Put<SHORT>(buffer, 2, 0);
    Put<SHORT>(buffer, 4, last);
    for (int number = first; number <= last; ++number) {
      const MacroValue value = cnc->macros[number];
      // Entries follow the header without gaps: in a range from 100, macro 102 lies at 8 + 2 * 8 =
      // 24.
      const std::size_t at = 8 + static_cast<std::size_t>(number - first) * 8;
      Put<std::int32_t>(buffer, at, value.mantissa);
      Put<std::int16_t>(buffer, at + 4, value.exponent);
      // Fills the entry up to 8 bytes; WriteMacroRange skips these two.
      Put<std::int16_t>(buffer, at + 6, 0);
    }
    return kOk;
  }

  short WriteMacroRange(USHORT handle, SHORT length, void* buffer) {
    std::lock_guard lock(m_mutex);
    Cnc* cnc = ByHandle(handle);
    if (cnc == nullptr) return kBadHandle;
    // Sixteen is the header and one entry, the least that holds both range ends read below.
    if (buffer == nullptr || length < 16) return kLength;
    const auto first = Get<SHORT>(buffer, 0);
    const auto last = Get<SHORT>(buffer, 4);
    if (last < first || length != (last - first + 1) * 8 + 8) return kLength;
    if (first < 1 || last > kMacroLimit) return kNumber;
    // Starts only after the whole range has passed, so a refused call changes no macro.
    for (int number = first; number <= last; ++number) {
      const std::size_t at = 8 + static_cast<std::size_t>(number - first) * 8;
      cnc->macros[number] = {Get<std::int32_t>(buffer, at), Get<std::int16_t>(buffer, at + 4)};
    }
    return kOk;
  }

  short Detail(USHORT handle, void* detail) {
    std::lock_guard lock(m_mutex);
    if (m_handles.find(handle) == m_handles.end()) return kBadHandle;
    if (detail == nullptr) return kAttribute;
    // Reading the detail does not clear it; it stays until SetDetailError or Reset.
    Put<std::int16_t>(detail, 0, m_detail);
    Put<std::int16_t>(detail, 2, 0);
    return kOk;
  }

  short WriteParameters(USHORT handle, SHORT number, const void* block) {
    std::lock_guard lock(m_mutex);
    if (m_handles.find(handle) == m_handles.end()) return kBadHandle;
    if (number != 1 || block == nullptr) return kAttribute;
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    // The call carries no length, so the block must be at least kUnsolicitedParameterBytes long.
    // It is kept as raw bytes, and only the test looks into it.
    m_blocks.emplace_back(bytes, bytes + focas::kUnsolicitedParameterBytes);
    return kOk;
  }

  short Start(USHORT handle, SHORT number, HWND window, LONG slot, SHORT aliveTime, SHORT* message) {
    std::lock_guard lock(m_mutex);
    if (m_handles.find(handle) == m_handles.end()) return kBadHandle;
    if (number != 1 || message == nullptr) return kAttribute;
    // A handle has at most one session: starting again replaces the old one, under a new message
    // number.
    std::erase_if(m_sessions, [&](const UnsolicitedSession& s) { return s.handle == handle; });
    const std::int16_t assigned = m_nextMessage++;
    m_sessions.push_back({handle, window, slot, aliveTime, assigned});
    *message = assigned;
    return kOk;
  }

  // Succeeds also when the handle has no session.
  short Stop(USHORT handle, SHORT number) {
    std::lock_guard lock(m_mutex);
    if (m_handles.find(handle) == m_handles.end()) return kBadHandle;
    if (number != 1) return kAttribute;
    std::erase_if(m_sessions, [&](const UnsolicitedSession& s) {
      // Areas not yet read go with the session. This has to happen here, while the session still
      // tells its message number.
      if (s.handle == handle) m_pending.erase(s.message);
      return s.handle == handle;
    });
    return kOk;
  }

  // Hands out the areas kept for the message once; each area's bytes go to the buffer the
  // descriptor names.
  short ReadMessage(SHORT message, void* descriptor) {
    std::lock_guard lock(m_mutex);
    if (descriptor == nullptr) return kAttribute;
    const auto found = m_pending.find(message);
    if (found == m_pending.end()) return kNumber;
    // Taken out before the checks below, so a read that they refuse uses up the message too, and
    // the next one gets kNumber.
    const std::vector<std::vector<std::uint8_t>> areas = std::move(found->second);
    m_pending.erase(found);
    if (areas.size() > static_cast<std::size_t>(focas::kUnsolicitedAreas)) return kLength;
    auto* out = static_cast<focas::UnsolicitedMessage*>(descriptor);
    // Written before the areas are copied, so when a later area is refused, the count and the
    // areas before it are already filled in.
    out->areaCount = static_cast<std::int16_t>(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
      if (areas[i].size() > static_cast<std::size_t>(focas::kUnsolicitedAreaBytes)) return kLength;
      // The caller provides the buffers; each must have room for its area, since only the area's
      // size is checked against the limit.
      if (out->areas[i].buffer == nullptr) return kAttribute;
      out->areas[i].size = static_cast<std::int16_t>(areas[i].size());
      std::memcpy(out->areas[i].buffer, areas[i].data(), areas[i].size());
    }
    return kOk;
  }

 private:
  // Call with the lock held. The pointer leads into m_sessions and is good only until that vector
  // changes or the lock is released.
  const UnsolicitedSession* SessionOf(std::int16_t message) const {
    for (const UnsolicitedSession& session : m_sessions) {
      if (session.message == message) return &session;
    }
    return nullptr;
  }

  // Call with the lock held. The port is not compared: when several CNCs share an address, the one
  // with the lowest port is found, by the map's order.
  Cnc* Find(const std::string& address) {
    for (auto& [key, cnc] : m_cncs) {
      if (key.first == address) return &cnc;
    }
    return nullptr;
  }

  // Call with the lock held. Goes from handle to address and port and from there to the CNC;
  // nullptr when either step finds nothing, which callers answer with kBadHandle.
  Cnc* ByHandle(USHORT handle) {
    const auto found = m_handles.find(handle);
    if (found == m_handles.end()) return nullptr;
    const auto cnc = m_cncs.find({found->second.address, found->second.port});
    return cnc == m_cncs.end() ? nullptr : &cnc->second;
  }

  std::mutex m_mutex;
  std::map<std::pair<std::string, std::uint16_t>, Cnc> m_cncs;
  std::map<std::uint16_t, HandleState> m_handles;
  std::uint16_t m_nextHandle = 1;
  std::int16_t m_detail = 0;
  std::vector<std::vector<std::uint8_t>> m_blocks;
  std::vector<UnsolicitedSession> m_sessions;
  // Areas waiting for cnc_rdunsolicmsg, by message number, one set for each.
  std::map<std::int16_t, std::vector<std::vector<std::uint8_t>>> m_pending;
  std::int16_t m_nextMessage = 1;
};

// The exported functions and CncSimulatorControl share this one instance, so what a test sets up
// is what the wrappers then read. It is built on the first call, which the language makes safe
// between threads.
Library& TheLibrary() {
  static Library library;
  return library;
}

// The call site's answer in place of the simulated one, when its plan gives one (a hung call
// returns here once released).
template <typename... Args>
std::optional<SHORT> Cue(const char* name, Args... args) {
  // Runs before any Library method, so a call that hangs here does not hold the library's mutex,
  // and the test can go on using the control.
  const CallOutcome outcome = stand_in::Calls().Enter(name, stand_in::CallText(name, args...));
  if (!outcome.result) return std::nullopt;
  return static_cast<SHORT>(*outcome.result);
}

// The cued answer, or the simulated one.
template <typename Simulated, typename... Args>
SHORT Serve(const char* name, Simulated simulated, Args... args) {
  // With a cued answer the simulated function does not run at all, so the library's state and the
  // caller's output buffers are not touched by it.
  if (const std::optional<SHORT> cued = Cue(name, args...)) return *cued;
  return simulated();
}

}  // namespace
}  // namespace nx::sim::cnc

using nx::sim::cnc::Serve;
using nx::sim::cnc::TheLibrary;

NX_STAND_IN_EXPORT nx::sim::cnc::Control* CncSimulatorControl() { return &TheLibrary(); }

// Does not go to the Library, so it opens no handle there.
NX_STAND_IN_EXPORT SHORT cnc_allclibhndl2(ULONG a, USHORT* b) {
  return nx::sim::stand_in::Answer<SHORT>("cnc_allclibhndl2", nx::sim::cnc::kSocket, a, b);
}
NX_STAND_IN_EXPORT SHORT cnc_allclibhndl3(const char* a, USHORT b, LONG c, USHORT* d) {
  return Serve(
      "cnc_allclibhndl3", [&] { return TheLibrary().Connect(a, b, c, d); }, a, b, c, d);
}
NX_STAND_IN_EXPORT SHORT cnc_freelibhndl(USHORT a) {
  return Serve(
      "cnc_freelibhndl", [&] { return TheLibrary().Free(a); }, a);
}
NX_STAND_IN_EXPORT SHORT cnc_settimeout(USHORT a, LONG b) {
  return Serve(
      "cnc_settimeout", [&] { return TheLibrary().SetTimeout(a, b); }, a, b);
}
NX_STAND_IN_EXPORT SHORT cnc_rdnodenum(LONG* a) { return nx::sim::stand_in::Answer<SHORT>("cnc_rdnodenum", 0, a); }
NX_STAND_IN_EXPORT SHORT cnc_rdtofs(USHORT a, SHORT b, SHORT c, SHORT d, void* e) {
  return Serve(
      "cnc_rdtofs", [&] { return TheLibrary().ReadOffset(true, a, b, c, d, e); }, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_wrtofs(USHORT a, SHORT b, SHORT c, SHORT d, LONG e) {
  // The length is tested here because WriteOffset takes the bare value and has no length to check.
  return Serve(
      "cnc_wrtofs", [&] { return d != 8 ? nx::sim::cnc::kLength : TheLibrary().WriteOffset(true, a, b, c, e); }, a, b,
      c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_rdzofs(USHORT a, SHORT b, SHORT c, SHORT d, void* e) {
  return Serve(
      "cnc_rdzofs", [&] { return TheLibrary().ReadOffset(false, a, b, c, d, e); }, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_wrzofs(USHORT a, SHORT b, void* c) {
  return Serve(
      "cnc_wrzofs",
      [&] {
        using nx::sim::cnc::Get;
        // The block is a number, an axis and a 4-byte value, 2 + 2 + 4 = 8 bytes; the test must
        // come before the reads from it.
        if (b != 8 || c == nullptr) return nx::sim::cnc::kLength;
        return TheLibrary().WriteOffset(false, a, Get<SHORT>(c, 0), Get<SHORT>(c, 2), Get<std::int32_t>(c, 4));
      },
      a, b, c);
}
NX_STAND_IN_EXPORT SHORT cnc_rdmacro(USHORT a, SHORT b, SHORT c, void* d) {
  return Serve(
      "cnc_rdmacro", [&] { return TheLibrary().ReadMacro(a, b, c, d); }, a, b, c, d);
}
NX_STAND_IN_EXPORT SHORT cnc_wrmacro(USHORT a, SHORT b, SHORT c, LONG d, SHORT e) {
  return Serve(
      "cnc_wrmacro", [&] { return TheLibrary().WriteMacro(a, b, c, d, e); }, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_rdmacror(USHORT a, SHORT b, SHORT c, SHORT d, void* e) {
  return Serve(
      "cnc_rdmacror", [&] { return TheLibrary().ReadMacroRange(a, b, c, d, e); }, a, b, c, d, e);
}
NX_STAND_IN_EXPORT SHORT cnc_wrmacror(USHORT a, SHORT b, void* c) {
  return Serve(
      "cnc_wrmacror", [&] { return TheLibrary().WriteMacroRange(a, b, c); }, a, b, c);
}
NX_STAND_IN_EXPORT SHORT pmc_rdpmcrng(USHORT a, SHORT b, SHORT c, USHORT d, USHORT e, USHORT f, void* g) {
  return Serve(
      "pmc_rdpmcrng", [&] { return TheLibrary().ReadPmc(a, b, c, d, e, f, g); }, a, b, c, d, e, f, g);
}
NX_STAND_IN_EXPORT SHORT pmc_wrpmcrng(USHORT a, SHORT b, void* c) {
  return Serve(
      "pmc_wrpmcrng", [&] { return TheLibrary().WritePmc(a, b, c); }, a, b, c);
}
NX_STAND_IN_EXPORT SHORT cnc_getdtailerr(USHORT a, void* b) {
  return Serve(
      "cnc_getdtailerr", [&] { return TheLibrary().Detail(a, b); }, a, b);
}
NX_STAND_IN_EXPORT SHORT cnc_wrunsolicprm(USHORT a, SHORT b, void* c) {
  return Serve(
      "cnc_wrunsolicprm", [&] { return TheLibrary().WriteParameters(a, b, c); }, a, b, c);
}
NX_STAND_IN_EXPORT SHORT cnc_unsolicstart(USHORT a, SHORT b, HWND c, LONG d, SHORT e, SHORT* f) {
  return Serve(
      "cnc_unsolicstart", [&] { return TheLibrary().Start(a, b, c, d, e, f); }, a, b, c, d, e, f);
}
NX_STAND_IN_EXPORT SHORT cnc_unsolicstop(USHORT a, SHORT b) {
  return Serve(
      "cnc_unsolicstop", [&] { return TheLibrary().Stop(a, b); }, a, b);
}
// The first argument is the message number that Start assigned, not a library handle, so reading
// works without one.
NX_STAND_IN_EXPORT SHORT cnc_rdunsolicmsg(SHORT a, void* b) {
  return Serve(
      "cnc_rdunsolicmsg", [&] { return TheLibrary().ReadMessage(a, b); }, a, b);
}
