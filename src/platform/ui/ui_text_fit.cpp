// ui_text_fit.cpp - cutting lines to their box.
#include "platform/ui/ui_text_fit.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr float kLineSpacing = 1.15f;

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest prefix of `line` (whole characters) that fits `width` with the ellipsis after it.
size_t fittingPrefix(UiPainter& painter, std::string_view line, float width, float pixels, bool bold) {
  const float room = width - painter.textWidth(kEllipsis, pixels, bold);
  size_t lo = 0, hi = line.size();
  while (lo < hi) {  // binary search on byte length, then back to a character boundary
    const size_t mid = (lo + hi + 1) / 2;
    if (painter.textWidth(line.substr(0, mid), pixels, bold) <= room) lo = mid;
    else hi = mid - 1;
  }
  while (lo > 0 && lo < line.size() && continuationByte(line[lo])) --lo;
  while (lo > 0 && line[lo - 1] == ' ') --lo;
  return lo;
}

// With `mark`, the ellipsis goes on even when the whole line fits (lines were dropped after it).
std::string cutLine(UiPainter& painter, std::string_view line, float width, float pixels, bool mark, bool bold) {
  if (!mark && painter.textWidth(line, pixels, bold) <= width) return std::string(line);
  if (painter.textWidth(kEllipsis, pixels, bold) > width) return "";
  return std::string(line.substr(0, fittingPrefix(painter, line, width, pixels, bold))) + std::string(kEllipsis);
}

}  // namespace

std::string fitLine(UiPainter& painter, std::string_view line, float width, float pixels, bool bold) {
  return cutLine(painter, line, width, pixels, false, bold);
}

std::vector<std::string> fitLines(UiPainter& painter, std::string_view text, float width, float height,
                                  float pixels, bool bold) {
  std::vector<std::string_view> raw;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    raw.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const float lineHeight = pixels * kLineSpacing;
  const size_t room = height >= pixels ? 1 + static_cast<size_t>((height - pixels) / lineHeight) : 0;
  const size_t shown = std::min(room, raw.size());
  std::vector<std::string> out;
  for (size_t i = 0; i < shown; ++i)
    out.push_back(cutLine(painter, raw[i], width, pixels, i + 1 == shown && shown < raw.size(), bold));
  return out;
}

void drawTextInBox(UiPainter& painter, const ScreenRect& box, std::string_view text, float pixels, Rgba colour,
                   TextAlign align, bool bold, size_t shownBytes) {
  if (text.empty() || shownBytes == 0 || pixels <= 0.5f || box.width <= 0.0f || box.height <= 0.0f) return;
  // A label taller than its box shrinks to the box rather than vanishing.
  pixels = std::min(pixels, box.height);
  const std::vector<std::string> lines = fitLines(painter, text, box.width, box.height, pixels, bold);
  if (lines.empty()) return;
  const float lineHeight = pixels * kLineSpacing;
  const float blockHeight = pixels + lineHeight * static_cast<float>(lines.size() - 1);
  float y = box.y + (box.height - blockHeight) * 0.5f;
  painter.pushClip(box);
  size_t lineStart = 0;  // where the drawn line begins in `text`
  for (const std::string& line : lines) {
    if (lineStart >= shownBytes) break;
    const float w = painter.textWidth(line, pixels, bold);
    float x = box.x;
    if (align == TextAlign::Centre) x = box.x + (box.width - w) * 0.5f;
    if (align == TextAlign::Right) x = box.x + box.width - w;
    const size_t end = text.find('\n', lineStart);
    const size_t sourceLength = (end == std::string_view::npos ? text.size() : end) - lineStart;
    if (shownBytes - lineStart >= sourceLength) {
      painter.text({x, y}, line, pixels, colour, bold);
    } else {
      // Part of the line: the same start, so its letters land where the whole line puts them.
      const bool cut = line.size() != sourceLength || text.compare(lineStart, sourceLength, line) != 0;
      const size_t kept = cut ? line.size() - kEllipsis.size() : line.size();
      painter.text({x, y}, std::string_view(line).substr(0, std::min(kept, shownBytes - lineStart)), pixels, colour,
                   bold);
    }
    if (end == std::string_view::npos) break;
    lineStart = end + 1;
    y += lineHeight;
  }
  painter.popClip();
}

}  // namespace platform
