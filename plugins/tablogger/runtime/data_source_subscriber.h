// What a data source's subscription manager asks of a log group that logs to it. Subscribers
// are shared: the manager keeps those it serves alive, also while a service thread that
// overran its stop bound still runs.
#pragma once

#include <string>

namespace nx::tablogger {

class CDataSourceSubscriber {
 public:
  virtual ~CDataSourceSubscriber() = default;
  // Ends the group's work on the data source; unsubscribes it (so it leaves the manager).
  virtual void Uninitialize() = 0;
  virtual void Stop() = 0;
  virtual std::u16string GetName() const = 0;
  // One tick of work on the data source's service thread: triggers and writes.
  virtual void Service() = 0;
  // Whether the last Service took rows that its writer writes meanwhile: the service thread
  // then goes on at once, so that a trigger that asks for rows at every pass is held back only
  // by the speed of the writes.
  virtual bool WantsPassAtOnce() const = 0;
  virtual void OnSubscribeComplete() = 0;
  virtual void OnUnsubscribeComplete() = 0;
};

}  // namespace nx::tablogger
