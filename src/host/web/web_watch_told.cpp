// The timeline and the screen's hash, as the page reads them.
#include "host/web/web_watch_told.h"

#include <cstdint>
#include <memory>

namespace zf::web {
namespace {

const char* kindName(watch::EventKind kind) {
  switch (kind) {
    case watch::EventKind::kAuctionWon:
      return "auction";
    case watch::EventKind::kLaunch:
      return "launch";
    case watch::EventKind::kWinner:
      // Leaves the switch for the return below, which also answers for a value outside the enum.
      break;
  }
  return "winner";
}

}  // namespace

std::string screenHash(const Screen& screen) {
  // On the heap: the page's stack is far smaller than a frame.
  const auto frame = std::make_unique<RgbFrame>();
  screen.render(*frame, true);
  // 64-bit FNV-1a: each byte is xored in first, then multiplied, with the product wrapping at 64
  // bits, so the order of pixels and bytes matters.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const Rgb p : *frame) {
    // High byte first: a pixel of 0x123456 feeds 0x12, 0x34, then 0x56, and bits above the low 24
    // are left out.
    for (const int shift : {16, 8, 0}) {
      h = (h ^ ((p >> shift) & 0xFF)) * 0x100000001b3ull;
    }
  }
  static const char* kHex = "0123456789abcdef";
  std::string out(16, '0');
  // Digits are filled from the last one back, so the text keeps its leading zeros: 0x1F gives
  // fourteen zeros, then "1f".
  for (int i = 15; i >= 0; --i, h >>= 4) {
    out[static_cast<std::size_t>(i)] = kHex[h & 0xF];
  }
  return out;
}

std::string timelineJson(const watch::RecordIndex& index) {
  const auto num = [](auto v) { return std::to_string(v); };
  std::string j = "{\"end\":" + num(index.end.poll) + ",\"weeks\":[";
  for (std::size_t i = 0; i < index.weeks.size(); ++i) {
    const auto& w = index.weeks[i];
    // The comma goes before each entry but the first, so an empty index still gives valid JSON,
    // "weeks":[].
    j += (i ? "," : "") + std::string("{\"week\":") + num(w.week) + ",\"poll\":" + num(w.at.poll) +
         "}";
  }
  j += "],\"events\":[";
  for (std::size_t i = 0; i < index.events.size(); ++i) {
    const auto& e = index.events[i];
    j += (i ? "," : "") + std::string("{\"kind\":\"") + kindName(e.kind) +
         "\",\"company\":" + num(e.company) + ",\"week\":" + num(e.week) +
         ",\"poll\":" + num(e.at.poll) + ",\"time\":" + num(e.at.time) +
         ",\"byTime\":" + (e.byTime ? "true" : "false") + "}";
  }
  return j + "]}";
}

}  // namespace zf::web
