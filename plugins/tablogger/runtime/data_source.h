// A connection to a database data source as the log groups use it on their data source's
// service thread. Every call is bounded by its time-out, so that a database that never
// answers cannot hold a service thread past its stop bound.
#pragma once

#include <chrono>
#include <string>

namespace nx::tablogger {

// Bounds of the blocking calls; both stay well inside the service thread's stop bound.
inline constexpr std::chrono::milliseconds kLoginTimeout{4000};
inline constexpr std::chrono::milliseconds kQueryTimeout{4000};

class DataSource {
 public:
  virtual ~DataSource() = default;
  // False when the login fails or does not complete within the time-out.
  virtual bool Login(std::chrono::milliseconds timeout) = 0;
  // False when the statement fails or does not complete within the time-out.
  virtual bool Execute(const std::u16string& statement, std::chrono::milliseconds timeout) = 0;
};

}  // namespace nx::tablogger
