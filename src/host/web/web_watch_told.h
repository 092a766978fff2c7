// What the page's watch tells the page (web/watch.js), in the page's own words: the record's
// timeline as JSON, and a hash of the screen for the page's tests.
#pragma once

#include <string>

#include "host/watch/watch_record.h"
#include "platform/screen.h"

namespace zf::web {

// FNV-1a over the screen's pixels as a PPM holds them (red, green, blue), so that a test
// compares the page's screen with a headless run's `--screen NAME.ppm`: 16 hex digits.
std::string screenHash(const Screen& screen);

// {"end":POLL,"weeks":[{"week","poll"}...],"events":[{"kind","company","week","poll","time",
// "byTime"}...]}, the kinds "auction", "launch" and "winner".
std::string timelineJson(const watch::RecordIndex& index);

}  // namespace zf::web
