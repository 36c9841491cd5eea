// file_analytics.h - analytics events appended as JSON lines to a file in the data folder.
//
// Each event is one line {"event": name, "time": "<UTC ISO-8601>"} appended to the file (the
// folder is created when missing). The file is opened for each event, so nothing is held open
// and a crash loses at most the event being written. A failed write costs one warning and the
// event; the game goes on. Every event is also traced as an "analytics" event.
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/analytics/analytics_service.h"

namespace platform {

class FileAnalytics : public AnalyticsService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // `path` is the file, usually <data folder>/analytics.jsonl. `clock` stamps the lines
  // (the system clock when empty; tests pass a fixed one).
  explicit FileAnalytics(std::string path, Clock clock = {});

  void logEvent(const std::string& name) override;

  const std::string& path() const { return path_; }
  int failedWrites() const { return failures_; }

 private:
  std::string path_;
  Clock clock_;
  int failures_ = 0;
};

// <folder>/analytics.jsonl for a data folder.
std::string analyticsFileIn(const std::string& dataFolder);

// "2024-05-01T12:00:00Z" for a time point (UTC, whole seconds).
std::string utcTimestamp(std::chrono::system_clock::time_point t);

}  // namespace platform
