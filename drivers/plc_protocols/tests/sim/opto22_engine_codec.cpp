/*
 * Plays the engine's side of its command link from a map of reference text to raw bytes, filled
 * through Serve. RequestLength finds where a command ends; Answer logs it and picks the reply: a
 * refusal after Restart, a bare status, or a batch read built from the map. One mutex guards the
 * state, so a test may change it while Answer runs on another thread.
 */
#include "drivers/plc_protocols/tests/sim/opto22_engine_codec.h"

#include <sstream>

#include "drivers/protocols/opto22_engine/commands.h"
#include "drivers/protocols/opto22_engine/replies.h"

namespace nx::sim {
namespace {

namespace engine = protocols::opto22_engine;

constexpr std::string_view kBatchHead = "0.0 TX.OBJS\r";
constexpr std::string_view kStringWrite = "$#IN\r";

std::string_view Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Bytes Status(int status) {
  return {static_cast<std::uint8_t>(status & 0xFF), static_cast<std::uint8_t>(status >> 8 & 0xFF)};
}

void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The references of a batch read: a table's name takes its first element and count with it.
std::vector<std::string> References(std::string_view body) {
  std::istringstream words{std::string(body)};
  std::vector<std::string> references;
  std::string word;
  while (words >> word) {
    // A table's first element and count are joined to its name by single spaces, and Serve must be
    // given the same spelling for the lookup to match.
    if (word[0] == '}' || word[0] == '{') {
      std::string first;
      std::string count;
      words >> first >> count;
      word += " " + first + " " + count;
    }
    references.push_back(word);
  }
  return references;
}

}  // namespace

Bytes LittleEndian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

void Opto22EngineCodec::Serve(const std::string& reference, Bytes data) {
  std::lock_guard lock(m_mutex);
  m_objects[reference] = std::move(data);
}

void Opto22EngineCodec::Restart() {
  std::lock_guard lock(m_mutex);
  m_restarted = true;
}

void Opto22EngineCodec::RefuseBatches(int status) {
  std::lock_guard lock(m_mutex);
  m_batchStatus = status;
}

void Opto22EngineCodec::CountBatchesIn(const std::string& reference) {
  std::lock_guard lock(m_mutex);
  m_counter = reference;
}

std::vector<std::string> Opto22EngineCodec::Commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

std::size_t Opto22EngineCodec::BatchReads() const {
  std::lock_guard lock(m_mutex);
  return m_batches;
}

std::size_t Opto22EngineCodec::RequestLength(std::span<const std::uint8_t> input) const {
  const std::string_view text = Text(input);
  // The batch head has a CR of its own, so the search for the closing CR starts after it.
  std::size_t from = text.starts_with(kBatchHead) ? kBatchHead.size() : 0;
  const std::size_t end = text.find('\r', from);
  if (end == std::string_view::npos) return 0;
  if (text.substr(0, end + 1).ends_with(kStringWrite)) {
    // The text's length (with its zero), then the text.
    if (input.size() < end + 5) return 0;
    // Four length bytes, low byte first, follow the CR. With the CR at index 20 and a length of 6,
    // the command takes 20 + 5 + 6 = 31 bytes.
    const std::size_t length = input[end + 1] | input[end + 2] << 8 | input[end + 3] << 16 | input[end + 4] << 24;
    return input.size() >= end + 5 + length ? end + 5 + length : 0;
  }
  return end + 1;
}

Frames Opto22EngineCodec::Answer(std::span<const std::uint8_t> request) {
  const std::string command(Text(request));
  std::lock_guard lock(m_mutex);
  m_commands.push_back(command);
  // Tested ahead of m_restarted, since this is the command that ends the refusals.
  if (command == engine::PowerUpClearCommand()) {
    m_restarted = false;
    return {Status(0)};
  }
  if (m_restarted) {
    Bytes refusal = Status(engine::kPowerUpClearExpected);
    Append(refusal, engine::kPowerUpClearText);
    refusal.push_back(0);
    return {refusal};
  }
  if (!command.starts_with(kBatchHead)) return {Status(0)};
  ++m_batches;
  // Stored before the reply is built, so a batch that reads the count finds itself included.
  // Batches refused through RefuseBatches count too; those refused after a restart don't get this
  // far.
  if (!m_counter.empty()) m_objects[m_counter] = LittleEndian(static_cast<std::uint32_t>(m_batches));
  if (m_batchStatus != 0) {
    Bytes refusal = Status(m_batchStatus);
    Append(refusal, "Error");
    refusal.push_back(0);
    return {refusal};
  }
  // Without the head and the last CR, the body is a number and then the references. The number
  // goes into the echo that stands before and after the data.
  const std::string body = command.substr(kBatchHead.size(), command.size() - kBatchHead.size() - 1);
  const std::size_t space = body.find(' ');
  const std::string echo = engine::BatchEcho(std::stoi(body.substr(0, space)));
  Bytes reply = Status(0);
  Append(reply, echo);
  for (const std::string& reference : References(space == std::string::npos ? "" : body.substr(space + 1))) {
    const auto found = m_objects.find(reference);
    if (found == m_objects.end()) {
      // The mark takes the place of the length and no data follows, so later entries still come in
      // the order of the request.
      const Bytes missing = LittleEndian(0x80000000u);
      reply.insert(reply.end(), missing.begin(), missing.end());
      continue;
    }
    const Bytes length = LittleEndian(static_cast<std::uint32_t>(found->second.size()));
    reply.insert(reply.end(), length.begin(), length.end());
    reply.insert(reply.end(), found->second.begin(), found->second.end());
  }
  Append(reply, echo);
  Append(reply, "\r\n");
  return {reply};
}

}  // namespace nx::sim
