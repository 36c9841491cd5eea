// file_analytics.cpp - appending analytics events to a JSON-lines file.
#include "platform/analytics/file_analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/trace.h"

namespace platform {

// An event is traced first, then built as a JSON line stamped by the clock and appended by
// opening, writing and closing the file within one call. Any failure among those file steps ends
// in one count and one warning, with no retry, and the trace still has the event.
std::string analyticsFileIn(const std::string& dataFolder) {
  return (std::filesystem::path(dataFolder) / "analytics.jsonl").string();
}

std::string utcTimestamp(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

FileAnalytics::FileAnalytics(std::string path, Clock clock) : path_(std::move(path)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

void FileAnalytics::logEvent(const std::string& name) {
  eng::trace().event("analytics", {{"event", name}});
  nlohmann::ordered_json line;
  line["event"] = name;
  line["time"] = utcTimestamp(clock_());
  // The default handler throws on a name that is not valid UTF-8; this one substitutes U+FFFD, so
  // the line still gets written.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::error_code ec;
  const auto folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);  // a failure shows up at fopen

  bool ok = false;
  int err = 0;
  if (FILE* f = std::fopen(path_.c_str(), "a")) {
    ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (!ok) err = errno;
    // Buffered bytes may only reach the disk at the close, so a full disk can fail here after a
    // successful fwrite. An earlier write error keeps its own errno.
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      err = errno;
    }
  } else {
    err = errno;
  }
  if (!ok) {
    ++failures_;
    eng::warn("analytics: cannot append event \"" + name + "\" to " + path_ + ": " +
              (err ? std::strerror(err) : "write failed"));
  }
}

}  // namespace platform
