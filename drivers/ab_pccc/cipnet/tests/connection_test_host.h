// What the connection tests hand a controller connection: a host that records the log and
// the device's error state, and a connected Read Tag of one DINT.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/transport/socket_host.h"
#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/segments.h"

namespace nx::cipnet {

// The Logix device ID of the controller at `address` (host order), slot 0.
inline std::u16string LogixDeviceId(std::uint32_t address) {
  const std::string text = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
                           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ",1,0";
  // Widening character by character is valid UTF-16 here because the text holds only digits, dots
  // and commas.
  return std::u16string(text.begin(), text.end());
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of UploadLogEntry. The subject is narrowed one character at a time, which garbles non-ASCII
// names in a failure message but affects no comparison.
inline void PrintTo(const UploadLogEntry& entry, std::ostream* out) {
  *out << "{" << entry.id << ", " << entry.first << ", " << entry.second << (entry.namesDevice ? ", device" : "")
       << (entry.subject ? ", " + std::string(entry.subject->begin(), entry.subject->end()) : std::string()) << "}";
}

// Callbacks may arrive on a connection's thread while the test thread reads, so one mutex guards
// the recorded logs, error state and upload result. The frame counters are atomics and stay
// outside it.
class RecordingHost final : public SocketHost {
 public:
  void Log(const LogEntry& entry) override {
    std::lock_guard lock(m_mutex);
    m_logs.push_back(entry);
  }
  void LogUpload(const UploadLogEntry& entry) override {
    std::lock_guard lock(m_mutex);
    m_uploadLogs.push_back(entry);
  }
  void SetDeviceError(bool error) override {
    std::lock_guard lock(m_mutex);
    m_deviceError = error;
  }
  // Ownership of the project passes to the host. Project and counter change under one lock, so a
  // waiter that sees the new count also finds the matching project. A second upload ending before
  // TakeProject replaces and destroys the first project.
  void UploadEnded(std::unique_ptr<UploadState> project) override {
    std::lock_guard lock(m_mutex);
    m_project = std::move(project);
    ++m_uploadsEnded;
    m_changed.notify_all();
  }
  void OnTxFrame(std::span<const std::uint8_t>) override { ++txFrames; }
  void OnRxFrame(std::span<const std::uint8_t>) override { ++rxFrames; }

  // The log is returned by value, so a test can walk it while further entries are still being
  // appended.
  std::vector<LogEntry> Logs() const {
    std::lock_guard lock(m_mutex);
    return m_logs;
  }
  bool DeviceError() const {
    std::lock_guard lock(m_mutex);
    return m_deviceError;
  }
  std::vector<UploadLogEntry> UploadLogs() const {
    std::lock_guard lock(m_mutex);
    return m_uploadLogs;
  }
  // Waits for the `count`th end of an upload; false when it did not come.
  bool WaitForUploads(int count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(m_mutex);
    // The count runs from the creation of the host and is not reset: after a first upload, a test
    // waits for the second with 2. An upload that ended before the call satisfies the wait at
    // once.
    return m_changed.wait_for(lock, limit, [&] { return m_uploadsEnded >= count; });
  }
  // The project of the last upload; null when it failed.
  std::unique_ptr<UploadState> TakeProject() {
    std::lock_guard lock(m_mutex);
    // Moving out leaves the member null, so a second call returns null until another upload
    // delivers a project.
    return std::move(m_project);
  }

  std::atomic<int> txFrames{0};
  std::atomic<int> rxFrames{0};

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<LogEntry> m_logs;
  std::vector<UploadLogEntry> m_uploadLogs;
  bool m_deviceError = false;
  std::unique_ptr<UploadState> m_project;
  int m_uploadsEnded = 0;
};

// A Read Tag of one DINT by name, sent connected.
class DintRead final : public DataRequest {
 public:
  explicit DintRead(std::string name) : m_name(std::move(name)) {}

  std::vector<std::uint8_t> BuildMessage() override {
    std::vector<std::uint8_t> path;
    enip::AppendSymbolSegment(path, m_name);
    // The service byte is followed by the path size in 16-bit words, hence the division by two.
    // "Counter" needs a type byte, a length byte, seven letters and a pad byte: 10 bytes, so the
    // size is 5.
    std::vector<std::uint8_t> message{0x4C, static_cast<std::uint8_t>(path.size() / 2)};
    message.insert(message.end(), path.begin(), path.end());
    // The element count, one, as a little-endian 16-bit value.
    message.insert(message.end(), {0x01, 0x00});
    return message;
  }
  bool CheckReply(std::span<const std::uint8_t> reply) override {
    enip::CipReply head;
    // A reply carries the request's service with the top bit set, 0x4C becoming 0xCC. Six data
    // bytes are required: two for the type, whose low byte must be 0xC4 for a DINT, and four for
    // the value.
    if (!enip::DecodeCipReply(reply, head) || head.service != 0xCC || head.generalStatus != 0 ||
        head.data.size() != 6 || head.data[0] != 0xC4) {
      return false;
    }
    // Little-endian: data C4 00 2A 00 00 00 gives 42. The top byte is made unsigned before its
    // shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
    m_value = static_cast<std::int32_t>(head.data[2] | (head.data[3] << 8) | (head.data[4] << 16) |
                                        (static_cast<std::uint32_t>(head.data[5]) << 24));
    return true;
  }
  void Complete() override { Finish(true, FailureClass::Plain, false); }
  void Fail(FailureClass failure, bool timedOut) override { Finish(false, failure, timedOut); }

  // Waits for the outcome; false when none came.
  bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m_mutex);
    // The predicate covers an outcome that arrived before the call as well as spurious wakeups.
    // True means that an outcome came, not that the read succeeded.
    return m_changed.wait_for(lock, limit, [this] { return m_done; });
  }
  // The outcome fields are public and read without the lock, so a test reads them after Wait has
  // returned true. Until then they hold their defaults, and succeeded == false does not yet mean a
  // failure.
  bool succeeded = false;
  FailureClass failure = FailureClass::Plain;
  bool timedOut = false;
  std::int32_t Value() const { return m_value; }

 private:
  // Both outcomes end here. The result is stored under the same lock as m_done, so a thread
  // released by Wait sees it complete.
  void Finish(bool ok, FailureClass why, bool timed) {
    std::lock_guard lock(m_mutex);
    succeeded = ok;
    failure = why;
    timedOut = timed;
    m_done = true;
    m_changed.notify_all();
  }

  std::string m_name;
  std::int32_t m_value = 0;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_done = false;
};

// A request whose CIP message is given; the reply it accepted is kept.
class MessageRequest final : public DataRequest {
 public:
  explicit MessageRequest(std::vector<std::uint8_t> message) : m_message(std::move(message)) {}

  std::vector<std::uint8_t> BuildMessage() override { return m_message; }
  // Any reply is accepted, error statuses included, so the test has to look at the status bytes
  // itself. The bytes are copied because the span is merely a view of the caller's buffer.
  bool CheckReply(std::span<const std::uint8_t> reply) override {
    std::lock_guard lock(m_mutex);
    m_reply.assign(reply.begin(), reply.end());
    return true;
  }
  void Complete() override { Finish(true); }
  void Fail(FailureClass, bool) override { Finish(false); }

  // The accepted reply; empty when none came within the limit or the request failed.
  std::vector<std::uint8_t> WaitForReply(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m_mutex);
    // A request that fails after a reply was stored still returns empty, since m_succeeded is
    // tested and not the presence of bytes.
    if (!m_changed.wait_for(lock, limit, [this] { return m_done; }) || !m_succeeded) return {};
    return m_reply;
  }

 private:
  void Finish(bool succeeded) {
    std::lock_guard lock(m_mutex);
    m_succeeded = succeeded;
    m_done = true;
    m_changed.notify_all();
  }

  std::vector<std::uint8_t> m_message;
  std::vector<std::uint8_t> m_reply;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_done = false;
  bool m_succeeded = false;
};

}  // namespace nx::cipnet
