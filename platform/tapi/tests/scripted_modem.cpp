/*
 * Plays the modem's side of a call. The m_reader thread takes bytes from the port through Run to
 * OnByte, which gathers either commands or, once connected, data; OnCommand picks the scripted
 * result and Say writes it back. The test's thread sets the script, gives cues and waits on
 * m_changed for what has arrived. m_mutex guards the script and the record, m_writeMutex the
 * writes.
 */
#include "platform/tapi/tests/scripted_modem.h"

#include <chrono>
#include <utility>

namespace nx::tapi::testing {
namespace {

using namespace std::chrono_literals;
constexpr auto kDeadline = 5s;

}  // namespace

ScriptedModem::~ScriptedModem() { Stop(); }

bool ScriptedModem::Start(std::string& why) {
  if (!m_pair.Start(why)) return false;
  const serial::PortError opened = m_port.Open(m_pair.PathB());
  if (opened.Failed()) {
    why = opened.text;
    return false;
  }
  m_reader = std::jthread([this](std::stop_token stop) { Run(stop); });
  return true;
}

// The stop is requested before the wake, so a reader coming out of Read sees it and leaves its
// loop. Joining comes before Close because the reader uses the port until it ends. A second call
// finds nothing to join.
void ScriptedModem::Stop() {
  if (m_reader.joinable()) {
    m_reader.request_stop();
    m_port.Wake();
    m_reader.join();
  }
  m_port.Close();
  m_pair.Stop();
}

ModemLine ScriptedModem::Line(std::u16string name, DWORD permanentLineID) {
  ModemLine line;
  line.name = std::move(name);
  line.permanentLineID = permanentLineID;
  line.port = m_pair.PathA();
  // The probe holds its own share of the flag, so it stays valid even after this modem is
  // destroyed.
  line.carrier = [flag = m_carrierFlag] { return flag->load(); };
  line.guardTime = 50ms;
  line.replyTimeout = 1000ms;
  return line;
}

void ScriptedModem::SetDialResult(const std::string& number, const std::string& result) {
  std::lock_guard lock(m_mutex);
  m_dialResults[number] = result;
}

void ScriptedModem::SetAnswerResult(const std::string& result) {
  std::lock_guard lock(m_mutex);
  m_answerResult = result;
}

void ScriptedModem::Ring() { Say("RING"); }

void ScriptedModem::RemoteHangUp() {
  // Both flags fall before the text goes out, so whoever reacts to "NO CARRIER" finds the carrier
  // already down.
  m_carrier = false;
  m_connected = false;
  Say("NO CARRIER");
}

void ScriptedModem::SendData(const std::string& data) {
  std::lock_guard lock(m_writeMutex);
  m_port.Write(data.data(), data.size(), kDeadline);
}

std::vector<std::string> ScriptedModem::Commands() {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

std::string ScriptedModem::Data() {
  std::lock_guard lock(m_mutex);
  return m_data;
}

bool ScriptedModem::WaitForCommand(const std::string& command) {
  std::unique_lock lock(m_mutex);
  // Commands that arrived before the call count too, and a match is not used up: waiting twice for
  // the same command succeeds on one arrival.
  return m_changed.wait_for(lock, kDeadline, [&] {
    for (const std::string& received : m_commands) {
      if (received == command) return true;
    }
    return false;
  });
}

bool ScriptedModem::WaitForData(const std::string& data) {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, kDeadline, [&] { return m_data.find(data) != std::string::npos; });
}

void ScriptedModem::Run(std::stop_token stop) {
  char buffer[64];
  while (!stop.stop_requested()) {
    const serial::IoResult read = m_port.Read(buffer, sizeof buffer, 20ms);
    for (std::size_t i = 0; i < read.bytes; ++i) OnByte(buffer[i]);
    // A timeout just means 20 ms without data; other errors end the thread, after the bytes
    // already read were handled.
    if (read.error != ERROR_SUCCESS && read.error != ERROR_TIMEOUT) return;
  }
}

void ScriptedModem::OnByte(char c) {
  if (m_connected) {
    std::lock_guard lock(m_mutex);
    m_data += c;
    // Testing the end of the gathered data finds an escape split over several reads; "abc+++"
    // leaves "abc" as data.
    if (!m_data.ends_with("+++")) return m_changed.notify_all();
    // The escape: back to commands, the call still up.
    m_data.resize(m_data.size() - 3);
    m_connected = false;
    m_commands.push_back("+++");
    m_changed.notify_all();
  } else if (c == '\r') {
    std::string command;
    {
      std::lock_guard lock(m_mutex);
      command = std::exchange(m_command, std::string());
      m_commands.push_back(command);
      m_changed.notify_all();
    }
    // Called with m_mutex released, since OnCommand locks it again and a std::mutex must not be
    // locked twice by one thread.
    OnCommand(command);
    return;
  } else {
    std::lock_guard lock(m_mutex);
    m_command += c;
    return;
  }
  Say("OK");
}

void ScriptedModem::OnCommand(const std::string& command) {
  std::string result = "OK";
  if (command.starts_with("ATDT")) {
    std::lock_guard lock(m_mutex);
    // "ATDT123" looks up "123".
    const auto found = m_dialResults.find(command.substr(4));
    result = found != m_dialResults.end() ? found->second : "CONNECT 9600";
  } else if (command == "ATA") {
    std::lock_guard lock(m_mutex);
    result = m_answerResult;
  } else if (command == "ATH") {
    // Commands are read only while m_connected is false, so just the carrier is left to drop.
    m_carrier = false;
  }
  if (result.empty()) return;
  if (result.starts_with("CONNECT")) {
    // Set before the result is sent, so bytes the line sends on seeing "CONNECT" are taken as
    // data.
    m_carrier = true;
    m_connected = true;
  }
  Say(result);
}

void ScriptedModem::Say(const std::string& line) {
  const std::string text = "\r\n" + line + "\r\n";
  std::lock_guard lock(m_writeMutex);
  m_port.Write(text.data(), text.size(), kDeadline);
}

}  // namespace nx::tapi::testing
