// ui_text_fit.h - text kept inside its box: lines that fit, cut with an ellipsis where they do not.
//
// A text is split at its newlines. Each line wider than the box is cut at a character boundary
// (never inside a UTF-8 sequence) and ends with "…"; lines below the box's bottom are dropped and
// the last line that fits ends with "…" instead. The block is centred in the box (or left-aligned)
// and drawn clipped to it, so nothing of it ever shows outside.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_painter.h"

namespace platform {

enum class TextAlign { Centre, Left, Right };

// --- Fitting ------------------------------------------------------------------------------------------
// `line` cut to at most `width` pixels at `pixels` height, with an ellipsis if anything was cut.
std::string fitLine(UiPainter& painter, std::string_view line, float width, float pixels, bool bold = false);
// The lines of `text` that fit a box of that size (see above).
std::vector<std::string> fitLines(UiPainter& painter, std::string_view text, float width, float height, float pixels,
                                  bool bold = false);

// --- Drawing ------------------------------------------------------------------------------------------
// Only the first `shownBytes` bytes of `text` are drawn (a whole UTF-8 sequence count), each in
// the place it has in the whole text's layout; a line cut short shows its ellipsis once the
// whole of it is shown.
void drawTextInBox(UiPainter& painter, const ScreenRect& box, std::string_view text, float pixels, Rgba colour,
                   TextAlign align = TextAlign::Centre, bool bold = false,
                   size_t shownBytes = std::string_view::npos);

}  // namespace platform
