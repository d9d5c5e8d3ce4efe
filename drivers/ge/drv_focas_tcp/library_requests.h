// One request of a master device as the request thread runs it: everything it needs is taken
// from the scan tag on the tick (RequestJob), the library calls run on the thread without any
// lock of the framework's or the channel's, and what they gave (RequestOutcome) is handed to
// the framework on the next completion. The thread's pool of library handles, one per device
// number, lives here too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drivers/ge/drv_focas_tcp/focas_library.h"
#include "drivers/kit/transport/blocking_request.h"
#include "drivers/kit/transport/request_attempts.h"

namespace nx::focas_tcp {

inline constexpr int kHandleSlots = 20;
inline constexpr SHORT kNoHandleResult = -1000;
inline constexpr SHORT kExceptionResult = 1002;
inline constexpr SHORT kSocketResult = -16;
// What a write of a value no mantissa and exponent can hold answers, without a library call.
inline constexpr SHORT kUnwritableValue = 5;

// Kinds of request errors, as ReportRequestError takes them.
enum class RequestError : std::uint8_t {
  kNoHandle = 0,
  kNoTimeout = 1,
  kReadException = 2,
  kReadFailed = 3,
  kWriteException = 4,
  kWriteFailed = 5,
  kVacantMacros = 8,
};

struct ReportedError {
  RequestError kind;
  int code;
};

// Where a device's handle connects to, and with which time-outs.
struct HandleTarget {
  std::string address;  // 8-bit text, at most 15 characters
  std::uint16_t port = 8193;
  int connectTimeout = 3;     // seconds
  int requestTimeoutSec = 1;  // at least 1
};

struct FocasHandleSlot {
  USHORT handle = 0;
  std::string address;
  std::uint16_t port = 0;
  int timeoutInForce = 0;
};

class HandlePool {
 public:
  explicit HandlePool(const CFocasLibrary& library) : m_library(library) {}
  // The slot's handle for the target, opened (or renewed when `force`, or when the target's
  // address or port changed) and with the target's request time-out; errors are added.
  void Acquire(int slot, const HandleTarget& target, bool force, std::vector<ReportedError>& errors);
  USHORT Handle(int slot) const;
  // Frees every handle.
  void FreeAll();
  const FocasHandleSlot& Slot(int slot) const { return m_slots[static_cast<std::size_t>(slot)]; }

 private:
  const CFocasLibrary& m_library;
  std::array<FocasHandleSlot, kHandleSlots> m_slots{};
};

struct MacroPair {
  std::int32_t mantissa = 0;
  std::int16_t exponent = 0;
};
// The mantissa and decimal exponent of a value: exponent = 7 - trunc(log10 |x|), the mantissa
// x x 10^exponent rounded to the nearest integer (0 gives 0 and 0). Nothing for a value that is
// not finite.
bool SplitMacroValue(double value, MacroPair& pair);
// mantissa x 10^-exponent.
double MacroPairValue(std::int32_t mantissa, std::int16_t exponent);

struct RequestJob {
  bool write = false;
  int area = 0;
  int slot = 0;  // the device number's pool slot
  HandleTarget target;
  kit::RequestAttempts attempts;  // the device's
  // Reads and writes of PMC ranges and macros: the first byte or variable and the byte count
  // (PMC) or variable count (macros).
  int first = 0;
  int count = 0;
  bool string = false;
  bool boolean = false;  // a PMC bit: read the byte first, then write it with the bit changed
  std::uint16_t bitMask = 0;
  bool array = false;
  std::uint16_t offsetFirst = 0;
  std::uint16_t offsetSecond = 0;
  // Write data: PMC bytes (the string's bytes with its terminating zero when shorter), the
  // bit's new state, an offset's 32-bit value, macro values.
  std::vector<std::uint8_t> bytes;
  bool bitValue = false;
  std::int32_t integer = 0;
  std::vector<double> macros;
};

struct RequestOutcome {
  SHORT result = kNoHandleResult;
  std::vector<ReportedError> errors;
  // A read's data: PMC bytes, or per macro variable the 4-byte float, with the vacant ones
  // marked.
  std::vector<std::uint8_t> bytes;
  std::vector<bool> vacant;
  bool rangeMatches = true;  // a macro range answered for the numbers asked
  std::int32_t integer = 0;  // an offset
  double value = 0;          // a #1000-#9999 macro
  bool vacantValue = false;
};

// Runs the job with the pool's handle of its slot, on the request thread's cycle: up to its
// attempts while the library answers -16, which renews the handle first.
RequestOutcome RunJob(const CFocasLibrary& library, HandlePool& pool, const RequestJob& job,
                      kit::BlockingRequest& request);

}  // namespace nx::focas_tcp
