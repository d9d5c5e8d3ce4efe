/*
 * Checks the agent against the drivers' own SNMP code: Request encodes with CSnmpMessage, the
 * agent answers the octets, and Decode reads the answer with the same class. Faults are applied to
 * copies of one good answer, so each case shows a single change.
 */
#include "tests/sim/snmp/counting_snmp_agent.h"

#include <gtest/gtest.h>

#include "drivers/protocols/snmp_ber/snmp_message.h"

namespace nx::sim {
namespace {

using Agent = CountingSnmpAgent;

// A v2c GetRequest for the value, the counter and another name, with request ID 300.
Bytes Request() {
  snmp::CSnmpMessage request(snmp::kGetRequest);
  // Version 1 on the wire is v2c; 0 would be v1.
  request.SetVersion(1);
  request.SetCommunity(u"public");
  request.AddNull(Agent::kValueName);
  request.AddNull(Agent::kCounterName);
  const std::uint32_t other[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
  request.AddNull(other);
  const std::span<const std::uint8_t> octets = request.Encode(300);
  // Copied, as a span owns nothing and the message ends with this function.
  return {octets.begin(), octets.end()};
}

struct Read {
  std::uint32_t requestId = 0;
  std::vector<std::int64_t> values;
};
std::optional<Read> Decode(const Bytes& frame) {
  snmp::CSnmpMessage message(frame.data(), frame.size());
  if (!message.Decode() || message.PduType() != snmp::kGetResponse || message.Version() != 1) return std::nullopt;
  Read read{message.RequestId(), {}};
  for (const snmp::CSnmpVarBind& binding : message.Bindings()) read.values.push_back(binding.integer);
  return read;
}

TEST(CountingSnmpAgent, AnswersEachNameAndCountsTheRequests) {
  Agent agent;
  agent.SetValue(1234);
  const Bytes request = Request();
  // One octet short is no request yet, which tells a stream server to wait for more.
  EXPECT_EQ(agent.RequestLength(std::span(request).first(request.size() - 1)), 0u);
  EXPECT_EQ(agent.RequestLength(request), request.size());
  for (std::int64_t served = 1; served <= 2; ++served) {
    const Frames answer = agent.Answer(request);
    ASSERT_EQ(answer.size(), 1u);
    const std::optional<Read> read = Decode(answer[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->requestId, 300u);
    // In the order asked: the value, the counter with the request being answered included, and 0
    // for the third name.
    EXPECT_EQ(read->values, (std::vector<std::int64_t>{1234, served, 0}));
  }
}

TEST(CountingSnmpAgent, FaultsPoisonShortenOrBreakTheAnswer) {
  Agent agent;
  agent.SetValue(7);
  const Bytes answer = agent.Answer(Request()).at(0);

  Bytes shifted = answer;
  ASSERT_TRUE(agent.ShiftSequence(shifted, 1));
  const std::optional<Read> other = Decode(shifted);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->requestId, 301u);
  // Parentheses make three poisoned values; braces would make a list of 3 and kPoisoned.
  EXPECT_EQ(other->values, (std::vector<std::int64_t>(3, Agent::kPoisoned)));

  Bytes fewer = answer;
  ASSERT_TRUE(agent.ApplyOwnFault(Agent::kFewerBindings, 0, {}, fewer));
  const std::optional<Read> shorter = Decode(fewer);
  ASSERT_TRUE(shorter);
  EXPECT_EQ(shorter->requestId, 300u);
  EXPECT_EQ(shorter->values, (std::vector<std::int64_t>{7, 1}));

  Bytes broken = answer;
  ASSERT_TRUE(agent.BreakCheck(broken));
  EXPECT_FALSE(Decode(broken)) << "the outer length runs past the message";
  // To the length check, a frame claiming more octets than it has looks unfinished.
  EXPECT_EQ(agent.RequestLength(broken), 0u);
}

}  // namespace
}  // namespace nx::sim
