// How the write watchdog tells a database connection's socket among those its connect added:
// by the socket's peer (the database server's port and address) first, then by the answers
// that reach it. A listener of the test's plays the database server, another one the server's
// own page clients, which send on their fresh connections whenever the connection asks its
// server something.
#include "plugins/tablogger/runtime/connection_watchdog.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "plugins/tablogger/tests/loopback_listener.h"

namespace nx::tablogger {
namespace {

using test::LoopbackListener;

// The census entry of a descriptor.
nx::net::ProcessSocket Census(int descriptor) {
  for (const auto& socket : nx::net::ConnectedSockets()) {
    if (socket.first == descriptor) return socket;
  }
  ADD_FAILURE() << "descriptor " << descriptor << " is not a connected socket";
  return {-1, 0};
}

void Send(int descriptor) { EXPECT_EQ(::send(descriptor, "x", 1, 0), 1); }

class ConnectionWatchdogTest : public ::testing::Test {
 protected:
  ConnectionWatchdogTest() {
    ours = database.Connect();
    for (int client = 0; client < 3; ++client) pageClients.push_back(pages.Connect());
  }
  ~ConnectionWatchdogTest() override {
    for (const auto& [client, accepted] : pageClients) {
      ::close(client);
      ::close(accepted);
    }
    ::close(ours.first);
    ::close(ours.second);
  }
  // The sockets a connect of ours added while the page clients connected to the server.
  ConnectionWatchdog::Sockets Added() const {
    ConnectionWatchdog::Sockets added{Census(ours.first)};
    for (const auto& [client, accepted] : pageClients) added.insert({Census(client), Census(accepted)});
    return added;
  }
  // Each question is answered on our connection while every page client sends.
  bool Ask() {
    ++questions;
    Send(ours.second);
    for (const auto& [client, accepted] : pageClients) Send(client);
    for (const auto& [client, accepted] : pageClients) WaitReceived(accepted);
    WaitReceived(ours.first);
    return true;
  }
  // Blocks until the loopback has carried the byte to the socket.
  static void WaitReceived(int descriptor) {
    char byte = 0;
    EXPECT_EQ(::recv(descriptor, &byte, 1, 0), 1);
  }

  LoopbackListener database;
  LoopbackListener pages;
  std::pair<int, int> ours;
  std::vector<std::pair<int, int>> pageClients;
  int questions = 0;
};

TEST_F(ConnectionWatchdogTest, TheDatabaseServersPeerTellsTheSocketWhilePageClientsSend) {
  const auto own =
      ConnectionWatchdog::FindOwnSocket(Added(), {database.Port(), {INADDR_LOOPBACK}}, [this] { return Ask(); });
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->first, ours.first);
  EXPECT_EQ(questions, 0) << "the only socket to the server needs no question";
}

TEST_F(ConnectionWatchdogTest, WithoutTheServersPeerSendingPageClientsHideTheSocket) {
  struct Case {
    const char* name;
    ConnectionWatchdog::Endpoint endpoint;
  };
  const Case cases[] = {
      {"no server named", {}},
      {"a server at another address", {database.Port(), {0x0A000001}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_FALSE(ConnectionWatchdog::FindOwnSocket(Added(), test.endpoint, [this] { return Ask(); }).has_value());
  }
}

// Another connection to the same server that receives as much hides the socket; once it has
// ended, the sockets still there tell it.
TEST_F(ConnectionWatchdogTest, AnotherBusyConnectionToTheServerHidesTheSocketUntilItEnds) {
  const auto other = database.Connect();
  ConnectionWatchdog::Sockets added = Added();
  added.insert(Census(other.first));
  const ConnectionWatchdog::Endpoint endpoint{database.Port(), {}};
  EXPECT_FALSE(ConnectionWatchdog::FindOwnSocket(added, endpoint, [&] {
                 Send(other.second);
                 WaitReceived(other.first);
                 return Ask();
               }).has_value());
  added.erase(Census(other.first));
  ::close(other.first);
  ::close(other.second);
  const auto own = ConnectionWatchdog::FindOwnSocket(added, endpoint, [this] { return Ask(); });
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->first, ours.first);
}

}  // namespace
}  // namespace nx::tablogger
