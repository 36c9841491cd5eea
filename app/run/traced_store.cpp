// traced_store.cpp - store writes as trace events.
#include "run/traced_store.h"

#include <cmath>
#include <string>

#include "engine/trace.h"

namespace runner {

void TracedStore::SetInt(const std::string& key, int value) {
  eng::trace().event("storeWrite", {{"key", key}, {"kind", "int"}, {"value", value}});
  ++writes_;
  inner_->SetInt(key, value);
}

void TracedStore::SetFloat(const std::string& key, float value) {
  // Non-finite floats have no JSON number; they are traced as text so the line stays valid.
  nlohmann::json shown = std::isfinite(value) ? nlohmann::json(eng::traceNumber(value)) : nlohmann::json(std::to_string(value));
  eng::trace().event("storeWrite", {{"key", key}, {"kind", "float"}, {"value", shown}});
  ++writes_;
  inner_->SetFloat(key, value);
}

void TracedStore::SetString(const std::string& key, std::string value) {
  eng::trace().event("storeWrite", {{"key", key}, {"kind", "string"}, {"value", value}});
  ++writes_;
  inner_->SetString(key, std::move(value));
}

}  // namespace runner
