// What the fake vendor libraries of the wrapper tests share: each fake function records its
// call as a text ("name arg arg ..."; texts quoted, other pointers by address) and answers a
// fixed result, so a test can tell that a wrapper passed everything through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#define NX_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace fake_vendor {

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

void Record(std::string call);

// Records the call and answers `result`.
template <typename Result, typename... Args>
Result Answer(const char* name, Result result, Args... args) {
  Record(CallText(name, args...));
  return result;
}

}  // namespace fake_vendor

// Exported by every fake library: its last call's text.
NX_FAKE_EXPORT const char* FakeLastCall();
