// Writes that the computed tags' pass asks for while it holds record locks. A write goes
// through the project, whose lock is taken before any record lock; so inside a scope the
// writes are only collected, and the outermost scope of the thread makes them when it ends,
// after the locks taken inside it were released. Declare the scope before the record lock.
// Each collected write keeps its value holder alive until it is made, even when the tag is
// deactivated meanwhile.
#pragma once

#include <memory>
#include <vector>

#include "server/model/tags/value.h"

class CTagValue;

namespace nx::computed {

class DeferredWriteScope {
 public:
  DeferredWriteScope();
  // The outermost scope makes the collected writes, in the order they were asked for.
  ~DeferredWriteScope();
  DeferredWriteScope(const DeferredWriteScope&) = delete;
  DeferredWriteScope& operator=(const DeferredWriteScope&) = delete;

 private:
  struct Write {
    std::shared_ptr<CTagValue> holder;
    CValue value;
  };
  friend void WriteThroughHolder(std::shared_ptr<CTagValue> holder, const VARIANT& value);

  bool m_outermost;
  std::vector<Write> m_writes;
};

// Writes the value to the holder's source: at once outside a scope, else when the outermost
// scope of the thread ends.
void WriteThroughHolder(std::shared_ptr<CTagValue> holder, const VARIANT& value);

}  // namespace nx::computed
