/*
 * Runs one PMC, offset or macro request against the Focas library and returns its data, result and
 * errors in a RequestOutcome. RunJob gets a handle from the pool, then makes attempts through Read
 * or Write, which choose the library call by the job's area. The helpers pack and unpack the
 * library's binary records at fixed byte positions. A socket failure renews the slot's handle, so
 * every attempt asks the pool for it anew.
 */
#include "drivers/ge/drv_focas_tcp/library_requests.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "drivers/ge/drv_focas_tcp/models.h"

namespace nx::focas_tcp {
namespace {

// Four 16-bit fields, as Write fills them: area, a zero, first address, last address. The data
// bytes follow.
constexpr std::size_t kHeaderBytes = 8;
// An entry takes 8 bytes after an 8-byte head, so the 900 variables of #100-#999 need 900 * 8 + 8
// = 7208 bytes.
constexpr std::size_t kMacroRangeBytes = 32 * 1024;

// Copies bytes instead of casting the pointer, so `at` needs no alignment. A field that would run
// past the end reads as zero.
template <typename T>
T Get(const std::vector<std::uint8_t>& buffer, std::size_t at) {
  T value{};
  if (at + sizeof(T) <= buffer.size()) std::memcpy(&value, buffer.data() + at, sizeof(T));
  return value;
}

template <typename T>
void Put(std::vector<std::uint8_t>& buffer, std::size_t at, T value) {
  if (at + sizeof(T) <= buffer.size()) std::memcpy(buffer.data() + at, &value, sizeof(T));
}

bool IsPmc(const RequestJob& job) { return IsPmcArea(job.area); }

// The last address is inclusive and the length counts the header: first 100 and count 4 ask for
// 100 to 103 with length 12. After a failure `out` is left alone.
SHORT ReadPmc(const CFocasLibrary& library, USHORT handle, const RequestJob& job, RequestOutcome& out) {
  std::vector<std::uint8_t> buffer(kHeaderBytes + static_cast<std::size_t>(job.count));
  const SHORT result = library.RdPmcRng(handle, static_cast<SHORT>(job.area), 0, static_cast<USHORT>(job.first),
                                        static_cast<USHORT>(job.first + job.count - 1),
                                        static_cast<USHORT>(job.count + kHeaderBytes), buffer.data());
  if (result == 0) out.bytes.assign(buffer.begin() + kHeaderBytes, buffer.end());
  return result;
}

SHORT ReadMacros(const CFocasLibrary& library, USHORT handle, const RequestJob& job, RequestOutcome& out) {
  if (job.area == kAreaMacroKept) {
    std::vector<std::uint8_t> buffer(12);
    const SHORT result = library.RdMacro(handle, static_cast<SHORT>(job.first), 12, buffer.data());
    if (result != 0) return result;
    const auto mantissa = Get<std::int32_t>(buffer, 4);
    const auto exponent = Get<std::int16_t>(buffer, 8);
    // A vacant variable comes as mantissa 0 with exponent -1. Its computed value is 0 as well, so
    // this flag alone tells it from a real zero.
    out.vacantValue = mantissa == 0 && exponent == -1;
    out.value = MacroPairValue(mantissa, exponent);
    return 0;
  }
  const int last = job.first + job.count - 1;
  std::vector<std::uint8_t> buffer(kMacroRangeBytes);
  const SHORT result = library.RdMacroR(handle, static_cast<SHORT>(job.first), static_cast<SHORT>(last),
                                        static_cast<SHORT>(job.count * 8 + 8), buffer.data());
  if (result != 0) return result;
  // A reply for other numbers still returns 0 with its data; only rangeMatches tells the caller.
  out.rangeMatches = Get<SHORT>(buffer, 0) == job.first && Get<SHORT>(buffer, 4) == last;
  out.bytes.assign(static_cast<std::size_t>(job.count) * 4, 0);
  out.vacant.assign(static_cast<std::size_t>(job.count), false);
  for (int i = 0; i < job.count; ++i) {
    const std::size_t at = 8 + static_cast<std::size_t>(i) * 8;
    const auto mantissa = Get<std::int32_t>(buffer, at);
    const auto exponent = Get<std::int16_t>(buffer, at + 4);
    const bool vacant = mantissa == 0 && exponent == -1;
    out.vacant[static_cast<std::size_t>(i)] = vacant;
    Put<float>(out.bytes, static_cast<std::size_t>(i) * 4, static_cast<float>(MacroPairValue(mantissa, exponent)));
  }
  return 0;
}

SHORT Read(const CFocasLibrary& library, USHORT handle, const RequestJob& job, RequestOutcome& out) {
  if (IsPmc(job)) return ReadPmc(library, handle, job, out);
  if (job.area == kAreaToolOffset || job.area == kAreaWorkOffset) {
    std::vector<std::uint8_t> buffer(job.area == kAreaToolOffset ? 8 : 36);
    // The two parts change places: a tool offset takes offsetFirst as its number, a work offset
    // takes offsetSecond as its number and offsetFirst as its axis. Write follows the same order.
    const SHORT result = job.area == kAreaToolOffset
                             ? library.RdTofs(handle, static_cast<SHORT>(job.offsetFirst),
                                              static_cast<SHORT>(job.offsetSecond), 8, buffer.data())
                             : library.RdZofs(handle, static_cast<SHORT>(job.offsetSecond),
                                              static_cast<SHORT>(job.offsetFirst), 36, buffer.data());
    if (result == 0) out.integer = Get<std::int32_t>(buffer, 4);
    return result;
  }
  return ReadMacros(library, handle, job, out);
}

SHORT WriteMacros(const CFocasLibrary& library, USHORT handle, const RequestJob& job) {
  if (job.array) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(job.count) * 8 + 8, 0);
    Put<SHORT>(buffer, 0, static_cast<SHORT>(job.first));
    Put<SHORT>(buffer, 4, static_cast<SHORT>(job.first + job.count - 1));
    for (int i = 0; i < job.count; ++i) {
      MacroPair pair;
      // One value that cannot be split ends the job before the library call, so none of the array
      // is written.
      if (!SplitMacroValue(job.macros[static_cast<std::size_t>(i)], pair)) return kUnwritableValue;
      const std::size_t at = 8 + static_cast<std::size_t>(i) * 8;
      Put<std::int32_t>(buffer, at, pair.mantissa);
      Put<std::int16_t>(buffer, at + 4, pair.exponent);
    }
    return library.WrMacroR(handle, static_cast<SHORT>(buffer.size()), buffer.data());
  }
  MacroPair pair;
  if (job.macros.empty() || !SplitMacroValue(job.macros.front(), pair)) return kUnwritableValue;
  return library.WrMacro(handle, static_cast<SHORT>(job.first), 10, pair.mantissa, pair.exponent);
}

SHORT Write(const CFocasLibrary& library, USHORT handle, const RequestJob& job) {
  if (job.area == kAreaToolOffset) {
    return library.WrTofs(handle, static_cast<SHORT>(job.offsetFirst), static_cast<SHORT>(job.offsetSecond), 8,
                          job.integer);
  }
  if (job.area == kAreaWorkOffset) {
    std::vector<std::uint8_t> record(8);
    Put<SHORT>(record, 0, static_cast<SHORT>(job.offsetSecond));
    Put<SHORT>(record, 2, static_cast<SHORT>(job.offsetFirst));
    Put<std::int32_t>(record, 4, job.integer);
    return library.WrZofs(handle, 8, record.data());
  }
  if (!IsPmc(job)) return WriteMacros(library, handle, job);
  std::vector<std::uint8_t> data = job.bytes;
  if (job.boolean) {
    // The one byte that holds the bit, as the CNC has it now, with the bit changed.
    RequestOutcome current;
    // A single byte at job.first is enough. With 0x05 there, setting mask 0x02 writes 0x07 and
    // clearing mask 0x04 writes 0x01.
    RequestJob byte = job;
    byte.count = 1;
    if (const SHORT result = ReadPmc(library, handle, byte, current); result != 0) return result;
    const std::uint8_t mask = static_cast<std::uint8_t>(job.bitMask);
    data = {static_cast<std::uint8_t>(job.bitValue ? current.bytes[0] | mask : current.bytes[0] & ~mask)};
  }
  if (data.empty()) return kUnwritableValue;
  std::vector<std::uint8_t> buffer(kHeaderBytes + data.size());
  Put<SHORT>(buffer, 0, static_cast<SHORT>(job.area));
  Put<SHORT>(buffer, 2, 0);
  Put<USHORT>(buffer, 4, static_cast<USHORT>(job.first));
  // Inclusive again: three bytes from 100 on give last address 102 and an 11-byte buffer.
  Put<USHORT>(buffer, 6, static_cast<USHORT>(job.first + data.size() - 1));
  std::memcpy(buffer.data() + kHeaderBytes, data.data(), data.size());
  return library.WrPmcRng(handle, static_cast<SHORT>(buffer.size()), buffer.data());
}

}  // namespace

void HandlePool::Acquire(int slot, const HandleTarget& target, bool force, std::vector<ReportedError>& errors) {
  FocasHandleSlot& s = m_slots[static_cast<std::size_t>(slot)];
  const bool keep = !force && s.handle != 0 && s.port == target.port && s.address == target.address;
  if (!keep) {
    if (s.handle != 0 && m_library.FreelibHndl(s.handle) == 0) s.handle = 0;
    USHORT handle = 0;
    const SHORT result = m_library.AllclibHndl3(target.address.c_str(), target.port, target.connectTimeout, &handle);
    if (result != 0) {
      // Zero is how RunJob learns that there is no handle, and it makes the next Acquire connect
      // again.
      s.handle = 0;
      errors.push_back({RequestError::kNoHandle, result});
      return;
    }
    // The connect time-out counts as the one in force on a new handle. With the defaults 3 and 1 a
    // SetTimeout call follows; with equal values none is made.
    s = {handle, target.address, target.port, target.connectTimeout};
  }
  if (target.requestTimeoutSec != s.timeoutInForce) {
    const SHORT result = m_library.SetTimeout(s.handle, target.requestTimeoutSec);
    if (result == 0) {
      s.timeoutInForce = target.requestTimeoutSec;
    } else {
      // The handle is kept and timeoutInForce stays unchanged, so the next Acquire tries again.
      errors.push_back({RequestError::kNoTimeout, result});
    }
  }
}

USHORT HandlePool::Handle(int slot) const { return m_slots[static_cast<std::size_t>(slot)].handle; }

// Has to run before the library is unloaded: afterwards FreelibHndl answers kNotLoaded without a
// call, and the slots are cleared all the same.
void HandlePool::FreeAll() {
  for (FocasHandleSlot& s : m_slots) {
    if (s.handle != 0) m_library.FreelibHndl(s.handle);
    s = {};
  }
}

bool SplitMacroValue(double value, MacroPair& pair) {
  if (!std::isfinite(value)) return false;
  if (value == 0) {
    pair = {};
    return true;
  }
  // trunc goes toward zero: 123.456 has log10 2.09, so exponent 5 and mantissa 12345600; 0.05 has
  // log10 -1.3, so exponent 8 and mantissa 5000000. Zero is answered above because its logarithm
  // is not finite.
  const int exponent = 7 - static_cast<int>(std::trunc(std::log10(std::fabs(value))));
  pair.exponent = static_cast<std::int16_t>(exponent);
  pair.mantissa = static_cast<std::int32_t>(std::llround(value * std::pow(10.0, exponent)));
  return true;
}

double MacroPairValue(std::int32_t mantissa, std::int16_t exponent) {
  return static_cast<double>(mantissa) * std::pow(10.0, -exponent);
}

RequestOutcome RunJob(const CFocasLibrary& library, HandlePool& pool, const RequestJob& job,
                      kit::BlockingRequest& request) {
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  RequestOutcome out;
  pool.Acquire(job.slot, job.target, false, out.errors);
  // out.result still holds its initial kNoHandleResult, and Acquire has added the reason.
  if (pool.Handle(job.slot) == 0) return out;
  // The library times its calls out itself (the handle's time-out).
  request.Run(job.attempts, static_cast<std::uint32_t>(job.target.requestTimeoutSec) * 1000, [&] {
    RequestOutcome attempt;
    SHORT result = 0;
    try {
      result =
          job.write ? Write(library, pool.Handle(job.slot), job) : Read(library, pool.Handle(job.slot), job, attempt);
    } catch (const std::exception&) {
      out.errors.push_back({job.write ? RequestError::kWriteException : RequestError::kReadException, 0});
      out.result = kExceptionResult;
      return AttemptEnd::Abandoned();
    }
    // The order matters: the errors so far move into the new attempt before it replaces `out`. A
    // read that fails with -16 and then succeeds ends with result 0 and the first error still
    // listed.
    attempt.errors = std::move(out.errors);
    out = std::move(attempt);
    out.result = result;
    if (result == 0) return AttemptEnd::Finished();
    out.errors.push_back({job.write ? RequestError::kWriteFailed : RequestError::kReadFailed, result});
    // Only a socket failure leads to a new connection; any other failure ends the request and
    // keeps the handle.
    if (result != kSocketResult) return AttemptEnd::Abandoned();
    pool.Acquire(job.slot, job.target, true, out.errors);
    return pool.Handle(job.slot) == 0 ? AttemptEnd::Abandoned() : AttemptEnd::NoReply();
  });
  return out;
}

}  // namespace nx::focas_tcp
