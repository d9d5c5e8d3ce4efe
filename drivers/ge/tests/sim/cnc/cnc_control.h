// A simulated CNC library of the tests' own, exporting the Focas1 functions under their
// library names (cnc_allclibhndl3, pmc_rdpmcrng, ...) so that the Focas wrappers load it as
// the vendor's library (the "Vendor Libraries" setting names its file). It keeps CNCs by IP
// address and port, each of a model with that model's PMC area sizes, tool and work zero
// offsets and macro variables (mantissa and decimal exponent; mantissa 0 with exponent -1 is a
// vacant variable), and library handles with their time-outs.
//
// Every call goes through the library's call site first (tests/sim/stand_in.h), so a test cues
// any result in place of the simulated one (-16 a lost socket, -1 busy, 2 to 4 refused data,
// 5 with the detail record that cnc_getdtailerr then gives) or a call that hangs until
// released: the plan names calls by their library names.
//
// The unsolicited side keeps the parameter blocks cnc_wrunsolicprm was given and the sessions
// cnc_unsolicstart started (each with its window, slot and message number). On a test's cue
// it posts a notification to a session's window (message 0x8000 + slot, the kind as wParam),
// for kind 0 with data areas that cnc_rdunsolicmsg then hands out once.
//
// A test reaches the loaded library's state through its export CncSimulatorControl.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nx::sim::cnc {

// Results the library gives on its own (the vendor's numbering is the library's choice).
inline constexpr short kOk = 0;
inline constexpr short kBusy = -1;
inline constexpr short kBadHandle = -8;
inline constexpr short kSocket = -16;
inline constexpr short kLength = 2;
inline constexpr short kNumber = 3;
inline constexpr short kAttribute = 4;
inline constexpr short kData = 5;

// The models whose PMC area sizes the library knows, in this order.
enum class Model { Series15i, Series16i, Series18i, Series21i, PowerMate, Open };

struct MacroValue {
  std::int32_t mantissa = 0;
  std::int16_t exponent = -1;  // with mantissa 0: vacant
  bool Vacant() const { return mantissa == 0 && exponent == -1; }
};

struct UnsolicitedSession {
  std::uint16_t handle = 0;
  void* window = nullptr;
  std::int32_t slot = 0;
  std::int16_t aliveTime = 0;
  std::int16_t message = 0;
};

struct HandleState {
  std::uint16_t handle = 0;
  std::string address;
  std::uint16_t port = 0;
  std::int32_t timeoutSeconds = 0;
};

class Control {
 public:
  virtual ~Control() = default;
  // Forgets every CNC and handle.
  virtual void Reset() = 0;
  // A CNC answers at the address and port from now on; its macros start vacant, everything
  // else zero.
  virtual void AddCnc(const std::string& address, std::uint16_t port, Model model) = 0;

  virtual void SetPmc(const std::string& address, int area, int first, const std::vector<std::uint8_t>& bytes) = 0;
  virtual std::vector<std::uint8_t> Pmc(const std::string& address, int area, int first, int count) = 0;
  virtual void SetToolOffset(const std::string& address, int number, int type, std::int32_t value) = 0;
  virtual std::int32_t ToolOffset(const std::string& address, int number, int type) = 0;
  virtual void SetWorkOffset(const std::string& address, int number, int axis, std::int32_t value) = 0;
  virtual std::int32_t WorkOffset(const std::string& address, int number, int axis) = 0;
  virtual void SetMacro(const std::string& address, int number, MacroValue value) = 0;
  virtual MacroValue Macro(const std::string& address, int number) = 0;
  // The detail error number cnc_getdtailerr gives.
  virtual void SetDetailError(std::int16_t detail) = 0;

  // The handles open now.
  virtual std::vector<HandleState> Handles() = 0;

  // Every parameter block cnc_wrunsolicprm took, oldest first.
  virtual std::vector<std::vector<std::uint8_t>> ParameterBlocks() = 0;
  // The sessions started and not stopped.
  virtual std::vector<UnsolicitedSession> Sessions() = 0;
  // Posts kind `kind` with `argument` to the window of the session with message number
  // `message`; false when no session has it or the post fails.
  virtual bool Notify(std::int16_t message, std::int32_t kind, std::intptr_t argument) = 0;
  // Keeps `areas` for the session's next cnc_rdunsolicmsg and posts kind 0 with its message
  // number.
  virtual bool SendMessage(std::int16_t message, const std::vector<std::vector<std::uint8_t>>& areas) = 0;
};

}  // namespace nx::sim::cnc

extern "C" nx::sim::cnc::Control* CncSimulatorControl();
