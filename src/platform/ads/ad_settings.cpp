// ad_settings.cpp - the names of rewarded-video outcomes.
#include "platform/ads/ad_settings.h"

namespace platform {

// Gives rewarded outcomes their names and turns names back into outcomes. The reverse search
// compares with outcomeName's own strings, so both directions share one spelling; an unmatched
// name returns false and leaves out unchanged.
const char* outcomeName(RewardedOutcome outcome) {
  switch (outcome) {
    case RewardedOutcome::Complete: return "complete";
    case RewardedOutcome::Close: return "close";
    case RewardedOutcome::Fail: return "fail";
  }
  return "?";
}

bool outcomeFromName(std::string_view name, RewardedOutcome& out) {
  for (auto o : {RewardedOutcome::Complete, RewardedOutcome::Close, RewardedOutcome::Fail}) {
    if (name == outcomeName(o)) {
      out = o;
      return true;
    }
  }
  return false;
}

}  // namespace platform
