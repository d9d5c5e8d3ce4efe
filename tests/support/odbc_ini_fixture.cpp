/*
 * Writes the driver manager's ini files and runs a private PostgreSQL cluster, mostly through
 * shell commands. The constructor makes the cluster, starts it and creates nexdb; Start, Restart
 * and Kill then act on that same data folder. m_started carries the outcome between them and tells
 * the destructor whether to stop a server.
 */
#include "tests/support/odbc_ini_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace nx::test {
namespace {

const std::string kPgBin = "/usr/lib/postgresql/15/bin/";
const std::string kAsPostgres = "runuser -u postgres -- ";

// Binds to port 0, so the kernel picks an unused port, and reads it back with getsockname. Closing
// the socket releases the port, so nothing reserves it for the caller.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  std::array<char, 4096> buffer{};
  for (size_t got; (got = ::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) text.append(buffer.data(), got);
  ::pclose(pipe);
  return text;
}

}  // namespace

void UseOdbcIni(const TempFolder& folder, const std::string& systemDataSources, const std::string& userDataSources) {
  // DataSourceSection names its driver by the first section here, so the two names must stay
  // equal.
  folder.WriteAll("odbcinst.ini",
                  "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"
                  "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n");
  folder.WriteAll("odbc.ini", systemDataSources);
  folder.WriteAll("user.ini", userDataSources);
  ::setenv("ODBCSYSINI", folder.Os("").string().c_str(), 1);
  ::setenv("ODBCINI", folder.Os("user.ini").string().c_str(), 1);
}

PostgresServer::PostgresServer(Durability durability)
    : m_port(std::to_string(FreeLoopbackPort())), m_durability(durability) {
  const std::string root = m_folder.Os("").string();
  // The folder changes owner first because initdb runs as postgres and must create data inside it.
  // Trust authentication lets createdb and psql connect without a password.
  if (Shell("chown postgres:postgres '" + root + "' && " + kAsPostgres + kPgBin + "initdb -D '" + root +
            "/data' -U postgres -A trust -E UTF8 --locale=C.UTF-8 >'" + root + "/initdb.log' 2>&1") != 0) {
    return;
  }
  // The port was free when it was chosen; another test's server may take it before this one
  // binds it: the server then starts on another.
  for (int attempt = 0; attempt < 5 && !Start(); ++attempt) m_port = std::to_string(FreeLoopbackPort());
  m_started = m_started && Shell(kPgBin + "createdb -h 127.0.0.1 -p " + m_port + " -U postgres nexdb") == 0;
}

PostgresServer::~PostgresServer() {
  if (m_started)
    Shell(kAsPostgres + kPgBin + "pg_ctl -D '" + m_folder.Os("data").string() +
          "' -m immediate -w stop >/dev/null 2>&1");
}

bool PostgresServer::Start() {
  const std::string root = m_folder.Os("").string();
  const std::string fsync = m_durability == Durability::kFlushed ? "on" : "off";
  // With -w, pg_ctl waits for the startup to finish, so status 0 means the server is ready for
  // createdb.
  m_started =
      Shell(kAsPostgres + kPgBin + "pg_ctl -D '" + root + "/data' -l '" + root + "/pg.log' -w -o \"-p " + m_port +
            " -k '" + root + "' -c listen_addresses=127.0.0.1 -c fsync=" + fsync + "\" start >/dev/null 2>&1") == 0;
  return m_started;
}

bool PostgresServer::Restart() {
  const std::string root = m_folder.Os("").string();
  // pg_ctl restart reuses the options of the last start, so port, socket folder and fsync are not
  // repeated.
  m_started = Shell(kAsPostgres + kPgBin + "pg_ctl -D '" + root + "/data' -l '" + root +
                    "/pg.log' -m fast -w restart >/dev/null 2>&1") == 0;
  return m_started;
}

void PostgresServer::Kill() {
  std::ifstream pidFile(m_folder.Os("data/postmaster.pid"));
  long pid = 0;
  // Without a readable process ID nothing is killed and m_started keeps its value.
  if (!(pidFile >> pid) || pid <= 0) return;
  // The postmaster and its children all at once, as a crash of the machine's server would;
  // then wait until none of them is left, so that the cluster can start again.
  std::string processes = std::to_string(pid) + " " + Output("pgrep -d ' ' -P " + std::to_string(pid));
  // pgrep ends its list with a newline, which would split the commands below: "4100 4102 4103\n"
  // must become one line.
  std::replace(processes.begin(), processes.end(), '\n', ' ');
  Shell("kill -9 " + processes + " 2>/dev/null");
  // Exits 0 while any listed process exists and 1 when none does, so the loop makes at most 200
  // pauses of 25 ms, about 5 seconds.
  const std::string anyLeft = "for p in " + processes + "; do kill -0 $p 2>/dev/null && exit 0; done; exit 1";
  for (int i = 0; i < 200 && Shell(anyLeft) == 0; ++i) ::usleep(25'000);
  m_started = false;
}

std::string PostgresServer::DataSourceSection(const std::string& name) const {
  return "[" + name + "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" + m_port +
         "\nDatabase=nexdb\nUsername=postgres\n";
}

std::string PostgresServer::Query(const std::string& sql) const {
  // The SQL travels in a file, so its quotes need no shell escaping; psql's errors come back in
  // the returned text.
  m_folder.WriteAll("query.sql", sql);
  return Output(kPgBin + "psql -q -A -t -h 127.0.0.1 -p " + m_port + " -U postgres -d nexdb -f '" +
                m_folder.Os("query.sql").string() + "' 2>&1");
}

}  // namespace nx::test
