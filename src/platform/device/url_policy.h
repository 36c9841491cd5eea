// url_policy.h - which external addresses the game may hand to the system to open.
//
// Link buttons open addresses from the settings file; a tampered file must not be able to make
// the device run a script, read a local file or start another program's handler. Only plain
// web addresses pass: "http://" or "https://" (scheme in any case), a non-empty host, and no
// spaces or control characters anywhere. Shared by every device backend.
#pragma once
#include <string>

namespace platform {

// True when `url` may be opened. Otherwise false, with `reason` (when given) saying why.
bool isOpenableUrl(const std::string& url, std::string* reason = nullptr);

// The address made safe to print in one log line: control characters and bytes outside
// printable ASCII become \xNN, and very long addresses are cut.
std::string printableUrl(const std::string& url);

}  // namespace platform
