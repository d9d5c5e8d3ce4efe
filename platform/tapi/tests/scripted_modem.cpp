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
  if (!pair_.Start(why)) return false;
  const serial::PortError opened = port_.Open(pair_.PathB());
  if (opened.Failed()) {
    why = opened.text;
    return false;
  }
  reader_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  return true;
}

void ScriptedModem::Stop() {
  if (reader_.joinable()) {
    reader_.request_stop();
    port_.Wake();
    reader_.join();
  }
  port_.Close();
  pair_.Stop();
}

ModemLine ScriptedModem::Line(std::u16string name, DWORD permanentLineID) {
  ModemLine line;
  line.name = std::move(name);
  line.permanentLineID = permanentLineID;
  line.port = pair_.PathA();
  line.carrier = [flag = carrierFlag_] { return flag->load(); };
  line.guardTime = 50ms;
  line.replyTimeout = 1000ms;
  return line;
}

void ScriptedModem::SetDialResult(const std::string& number, const std::string& result) {
  std::lock_guard lock(mutex_);
  dialResults_[number] = result;
}

void ScriptedModem::SetAnswerResult(const std::string& result) {
  std::lock_guard lock(mutex_);
  answerResult_ = result;
}

void ScriptedModem::Ring() { Say("RING"); }

void ScriptedModem::RemoteHangUp() {
  carrier_ = false;
  connected_ = false;
  Say("NO CARRIER");
}

void ScriptedModem::SendData(const std::string& data) {
  std::lock_guard lock(writeMutex_);
  port_.Write(data.data(), data.size(), kDeadline);
}

std::vector<std::string> ScriptedModem::Commands() {
  std::lock_guard lock(mutex_);
  return commands_;
}

std::string ScriptedModem::Data() {
  std::lock_guard lock(mutex_);
  return data_;
}

bool ScriptedModem::WaitForCommand(const std::string& command) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kDeadline, [&] {
    for (const std::string& received : commands_) {
      if (received == command) return true;
    }
    return false;
  });
}

bool ScriptedModem::WaitForData(const std::string& data) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kDeadline, [&] { return data_.find(data) != std::string::npos; });
}

void ScriptedModem::Run(std::stop_token stop) {
  char buffer[64];
  while (!stop.stop_requested()) {
    const serial::IoResult read = port_.Read(buffer, sizeof buffer, 20ms);
    for (std::size_t i = 0; i < read.bytes; ++i) OnByte(buffer[i]);
    if (read.error != ERROR_SUCCESS && read.error != ERROR_TIMEOUT) return;
  }
}

void ScriptedModem::OnByte(char c) {
  if (connected_) {
    std::lock_guard lock(mutex_);
    data_ += c;
    if (!data_.ends_with("+++")) return changed_.notify_all();
    // The escape: back to commands, the call still up.
    data_.resize(data_.size() - 3);
    connected_ = false;
    commands_.push_back("+++");
    changed_.notify_all();
  } else if (c == '\r') {
    std::string command;
    {
      std::lock_guard lock(mutex_);
      command = std::exchange(command_, std::string());
      commands_.push_back(command);
      changed_.notify_all();
    }
    OnCommand(command);
    return;
  } else {
    std::lock_guard lock(mutex_);
    command_ += c;
    return;
  }
  Say("OK");
}

void ScriptedModem::OnCommand(const std::string& command) {
  std::string result = "OK";
  if (command.starts_with("ATDT")) {
    std::lock_guard lock(mutex_);
    const auto found = dialResults_.find(command.substr(4));
    result = found != dialResults_.end() ? found->second : "CONNECT 9600";
  } else if (command == "ATA") {
    std::lock_guard lock(mutex_);
    result = answerResult_;
  } else if (command == "ATH") {
    carrier_ = false;
  }
  if (result.empty()) return;
  if (result.starts_with("CONNECT")) {
    carrier_ = true;
    connected_ = true;
  }
  Say(result);
}

void ScriptedModem::Say(const std::string& line) {
  const std::string text = "\r\n" + line + "\r\n";
  std::lock_guard lock(writeMutex_);
  port_.Write(text.data(), text.size(), kDeadline);
}

}  // namespace nx::tapi::testing
