// analytics_service.h - named events; returns at once, nothing is read back.
#pragma once
#include <string>

namespace platform {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void logEvent(const std::string& name) = 0;
};

}  // namespace platform
