// Stand-in libraries: libraries of the tests' own, built under the file names drivers and
// wrappers load (tests/sim/StandIn.cmake: nx_add_stand_in), whose exported functions answer
// through the call-level front end (call_site.h). Each function records its call as a text
// ("name arg arg ..."; texts quoted, other pointers by address), so that a test can tell that
// everything was passed through unchanged, and answers a fixed result unless the stand-in's
// call plan gives another, or hangs until released.
//
//   NX_STAND_IN_EXPORT SHORT cnc_freelibhndl(USHORT a) { return Answer<SHORT>("cnc_freelibhndl", 3, a); }
//
// The test reaches a loaded stand-in's call site through its export StandInCalls.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "tests/sim/call_site.h"

#define NX_STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

namespace nx::sim::stand_in {

template <typename Arg>
std::string Describe(Arg arg) {
  if constexpr (std::is_same_v<Arg, const char*>) {
    return arg != nullptr ? "\"" + std::string(arg) + "\"" : "null";
  } else if constexpr (std::is_pointer_v<Arg>) {
    return "@" + std::to_string(reinterpret_cast<std::uintptr_t>(arg));
  } else {
    return std::to_string(arg);
  }
}

// The text a call is recorded as.
template <typename... Args>
std::string CallText(const char* name, Args... args) {
  std::string text = name;
  ((text += " " + Describe(args)), ...);
  return text;
}

// The call site of this library.
CallSite& Calls();

// Records the call and answers `result`, or what the plan gives instead (a hung call returns
// once released).
template <typename Result, typename... Args>
Result Answer(const char* name, Result result, Args... args) {
  const CallOutcome outcome = Calls().Enter(name, CallText(name, args...));
  if (!outcome.result) return result;
  if constexpr (std::is_pointer_v<Result>) {
    return reinterpret_cast<Result>(static_cast<std::intptr_t>(*outcome.result));
  } else {
    return static_cast<Result>(*outcome.result);
  }
}

}  // namespace nx::sim::stand_in

// Exported by every stand-in: its last call's text, and its call site.
NX_STAND_IN_EXPORT const char* StandInLastCall();
NX_STAND_IN_EXPORT nx::sim::CallSite* StandInCalls();
