// Holds the project lock for a scope.
#pragma once

#include "server/project/project.h"

namespace nx::project {

class ProjectLock {
 public:
  explicit ProjectLock(CProject& project) : m_project(project) { m_project.Lock(); }
  ~ProjectLock() { m_project.Unlock(); }
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

 private:
  CProject& m_project;
};

}  // namespace nx::project
