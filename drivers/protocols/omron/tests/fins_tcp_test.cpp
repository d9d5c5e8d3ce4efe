#include "drivers/protocols/omron/fins_tcp.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::omron {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FinsTcp, NodeRequestAndFrameHeaders) {
  // "FINS", 12 bytes follow the length, command 0, no error, client node 0: any.
  EXPECT_EQ(FinsTcpNodeRequest(0), (Bytes{'F', 'I', 'N', 'S', 0, 0, 0, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const Bytes fins = FinsCommand({.destinationNode = 1, .sourceNode = 20}, 3, kMemoryAreaRead,
                                 MemoryAreaReadParameters(0x82, 100, 0, 10));
  const Bytes framed = FinsTcpFrame(fins);
  ASSERT_EQ(framed.size(), kFinsTcpHeaderBytes + fins.size());
  EXPECT_EQ(Bytes(framed.begin(), framed.begin() + 16),
            (Bytes{'F', 'I', 'N', 'S', 0, 0, 0, 0x1A, 0, 0, 0, 2, 0, 0, 0, 0}));
  const FinsTcpRead read = ReadFinsTcp(framed);
  EXPECT_EQ(read.cause, FinsTcpCause::Ok);
  EXPECT_EQ(read.command, kFinsTcpFrameSend);
  EXPECT_EQ(Bytes(read.body.begin(), read.body.end()), fins);
}

TEST(FinsTcp, MessagesReadWithTheirCause) {
  const Bytes nodes{0, 0, 0, 0x22, 0, 0, 0, 0x01};
  const Bytes answer = FinsTcpMessage(kFinsTcpNodeResponse, 0, nodes);
  Bytes otherMagic = answer;
  otherMagic[0] = 'f';
  Bytes longer = answer;
  longer.push_back(0);
  Bytes wideNode = answer;
  wideNode[18] = 1;
  struct {
    const char* name;
    Bytes message;
    FinsTcpCause cause;
    bool nodes;
  } const kCases[] = {
      {"node response", answer, FinsTcpCause::Ok, true},
      {"a header short", Bytes(answer.begin(), answer.begin() + 15), FinsTcpCause::Short, false},
      {"another magic", otherMagic, FinsTcpCause::NotFins, false},
      {"a byte more than its length", longer, FinsTcpCause::WrongLength, false},
      {"refused: node in use", FinsTcpMessage(kFinsTcpNodeResponse, 0x21, nodes), FinsTcpCause::Error, false},
      {"a frame error notice", FinsTcpMessage(kFinsTcpFrameError, 0, {}), FinsTcpCause::Error, false},
      {"a node beyond one byte", wideNode, FinsTcpCause::Ok, false},
      {"a node response without the server's node", FinsTcpMessage(kFinsTcpNodeResponse, 0, Bytes{0, 0, 0, 0x22}),
       FinsTcpCause::Ok, false},
      {"a frame is no node response", FinsTcpMessage(kFinsTcpFrameSend, 0, nodes), FinsTcpCause::Ok, false},
  };
  for (const auto& c : kCases) {
    const FinsTcpRead read = ReadFinsTcp(c.message);
    EXPECT_EQ(read.cause, c.cause) << c.name;
    const auto found = FinsTcpNodesOf(read);
    EXPECT_EQ(found.has_value(), c.nodes) << c.name;
    if (found) {
      EXPECT_EQ(found->client, 0x22) << c.name;
      EXPECT_EQ(found->server, 0x01) << c.name;
    }
  }
}

}  // namespace
}  // namespace nx::omron
