// url_policy.cpp - the http/https-only rule for opening external addresses.
#include "platform/device/url_policy.h"

#include <cctype>
#include <cstdio>

namespace platform {
namespace {

// Decides whether an address may be opened and prepares addresses for the log. isOpenableUrl tests
// for emptiness, forbidden bytes, scheme and host in that order, and the first failure supplies
// the reason. printableUrl works on its own and accepts any text, including addresses that were
// refused.
constexpr size_t kPrintLimit = 200;

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    // Only s is lowercased, so prefix must be given in lower case.
    if (i >= s.size()) return false;
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

void setReason(std::string* reason, const char* text) {
  if (reason) *reason = text;
}

}  // namespace

bool isOpenableUrl(const std::string& url, std::string* reason) {
  if (url.empty()) return setReason(reason, "the address is empty"), false;
  // Read as unsigned, so bytes from 0x80 up pass this test instead of turning negative and
  // counting as control characters.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return setReason(reason, "the address holds spaces or control characters"), false;
  }
  size_t rest;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return setReason(reason, "only http:// and https:// addresses are opened"), false;
  }
  const size_t hostEnd = url.find_first_of("/?#", rest);
  const std::string host = url.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
  if (host.empty()) return setReason(reason, "the address names no host"), false;
  return true;
}

std::string printableUrl(const std::string& url) {
  std::string out;
  // The limit counts input bytes, and an escaped byte takes four characters, so the result can
  // reach 803 with the dots.
  for (size_t i = 0; i < url.size() && i < kPrintLimit; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  if (url.size() > kPrintLimit) out += "...";
  return out;
}

}  // namespace platform
