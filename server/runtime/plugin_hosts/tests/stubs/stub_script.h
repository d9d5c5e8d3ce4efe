// The process-wide script of the stand-in plug-in modules: every entry point of a stub
// records its call here and then does what the test planned for it (answer a value, throw,
// or hang until released). The tests and the stubs share this one library.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace nx::plugins::stubs {

enum class Behaviour { Answer, Throw, Hang };

struct Step {
  Behaviour behaviour = Behaviour::Answer;
  int result = 1;
};

struct Call {
  std::string entry;
  std::u16string detail;
};

// Forgets every plan, call and handed-over callback and releases hung calls.
void Reset();
// What the entry does from now on (by default it answers 1).
void Plan(const std::string& entry, Step step);
// Records the call and acts on the plan; the planned result. A hung call that is released
// records "<entry>.released" as it returns.
int Enter(const char* entry, std::u16string detail = {});
std::vector<Call> Calls();
// The result planned for the entry, without recording a call.
int Planned(const std::string& entry);
// The entries called, in order.
std::vector<std::string> Entries();
// Wakes every call that hangs (also those that start hanging later, until Reset).
void ReleaseHung();
// Waits until the entry has been entered `count` times; false at the deadline.
bool WaitForEntry(const std::string& entry, int count, std::chrono::milliseconds deadline);

// The callback object a stub was handed last, by plug-in name.
void SetCallback(const std::string& plugIn, void* callback);
void* GetCallback(const std::string& plugIn);

// Writes the bytes to the file (UTF-16 path, '\' allowed); false when it cannot.
bool WriteFileBytes(const char16_t* path, const std::string& bytes);

}  // namespace nx::plugins::stubs
