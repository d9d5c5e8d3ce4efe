// A point database of the tests' own in place of the HMI's point-access library and its heap
// library: it exports the functions the point-access wrapper binds (PtAcc..., wwHeap_...) so
// that the wrapper loads this one file as both libraries (the "Vendor Libraries" setting of
// each names it). It keeps points by name, each of a kind (D discrete, I integer, R real,
// A analog, M message) with its value; accessors, each with its notification window; and
// point handles, each with its accessor, point, active and notify state and the extra
// integers attached to it.
//
// A change of a point (a test's Set..., or a write through the library) posts the registered
// window message "dbValueChanged" to the window of every accessor that has the point active
// with notification, the handle as the message's second parameter.
//
// Every call goes through the library's call site first (tests/sim/stand_in.h), so that a
// test cues a failed result or a hang; the running flag makes PtAccInit fail (the HMI is not
// running), and LoseAccessors makes PtAccOK report every open accessor unusable.
//
// A test reaches the loaded library's state through its export PointDatabaseControl.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nx::sim::intouch {

enum class PointKind { Discrete, Integer, Real, Analog, Message };

struct HandleState {
  std::uintptr_t handle = 0;
  std::uintptr_t accessor = 0;
  std::string point;
  bool active = false;
  bool notify = false;
};

class Control {
 public:
  virtual ~Control() = default;
  // Forgets every point, accessor and handle; the database runs again.
  virtual void Reset() = 0;
  // The point exists from now on with the value 0 (or empty text).
  virtual void AddPoint(const std::string& name, PointKind kind) = 0;
  virtual void RemovePoint(const std::string& name) = 0;
  // Changes a point's value (notifying as a write does); false when the point is unknown.
  virtual bool SetNumber(const std::string& name, double value) = 0;
  virtual bool SetText(const std::string& name, const std::string& text) = 0;
  // A point's value: discrete and integer points as their integer, real and analog points as
  // their number; 0 for an unknown point.
  virtual double Number(const std::string& name) = 0;
  virtual std::string Text(const std::string& name) = 0;
  // Whether PtAccInit opens accessors (true after Reset).
  virtual void SetRunning(bool running) = 0;
  // Every accessor open now is lost: PtAccOK reports it unusable.
  virtual void LoseAccessors() = 0;
  // The handles open now, and the accessors open now.
  virtual std::vector<HandleState> Handles() = 0;
  virtual std::size_t OpenAccessors() = 0;
  // The heap registrations held now.
  virtual int HeapRegistrations() = 0;
};

}  // namespace nx::sim::intouch

extern "C" nx::sim::intouch::Control* PointDatabaseControl();
