// Compares the sound a window played (raw 48000 Hz mono 16-bit samples, as recorded from the
// audio server) with a headless run's WAV of the same key script, sound by sound: a sound is
// a stretch of samples with no silence of 10 ms or more inside it.
// Each of the window's sounds must be the headless one: as long (to a sample), the same wave
// (the samples equal but at the edges, where a tone's start falls elsewhere between two
// samples), no click, and where the headless timeline puts it, measured from the first sound:
// a sound after a long silence, for which the audio device was opened again, neither late nor
// early. Prints each sound and exits 1 at the first that differs.
// Usage: sound_compare HEADLESS.wav WINDOW.raw [LONG_SILENCE_MS]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kGap = kRate / 100;  // 10 ms of silence parts two sounds
constexpr std::size_t kWavHeader = 44;
// Where a sound stands may differ from the headless timeline by the jitter of the window's
// passes and of the device's buffers, which is far less than a frame of the display.
constexpr double kPlaceToleranceMs = 20.0;
// The share of a sound's samples that must be equal to the headless sound's: a tone whose
// edges fall elsewhere between two samples differs around each edge (79% to 99% equal seen).
constexpr double kEqualShare = 0.75;
// A sound starts from silence through the synth's half-millisecond slew: no jump.
constexpr int kFirstSampleLimit = 700;

struct Sound {
  std::size_t start, end;
};

std::vector<std::int16_t> samples(const char* path, std::size_t skip) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> out;
  for (std::size_t i = skip; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<std::uint8_t>(bytes[i]);
    const auto hi = static_cast<std::uint8_t>(bytes[i + 1]);
    out.push_back(static_cast<std::int16_t>(lo | hi << 8));
  }
  return out;
}

std::vector<Sound> sounds(const std::vector<std::int16_t>& s) {
  std::vector<Sound> out;
  std::size_t last = 0;
  bool in = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) {
      continue;
    }
    if (in && i - last <= kGap) {
      out.back().end = i + 1;
    } else {
      out.push_back({i, i + 1});
      in = true;
    }
    last = i;
  }
  return out;
}

int crossings(const std::vector<std::int16_t>& s, Sound d) {
  int n = 0;
  for (std::size_t i = d.start + 1; i < d.end; ++i) {
    n += (s[i - 1] < 0) != (s[i] < 0);
  }
  return n;
}

// The largest share of equal samples, with the window's sound moved by up to two samples.
double equalShare(const std::vector<std::int16_t>& h, Sound a, const std::vector<std::int16_t>& w,
                  Sound b) {
  double best = 0;
  for (int shift = -2; shift <= 2; ++shift) {
    std::size_t equal = 0;
    for (std::size_t i = 0; i < a.end - a.start; ++i) {
      const std::int64_t j = static_cast<std::int64_t>(b.start + i) + shift;
      if (j >= 0 && j < static_cast<std::int64_t>(w.size()) && w[j] == h[a.start + i]) {
        ++equal;
      }
    }
    best = std::max(best, static_cast<double>(equal) / static_cast<double>(a.end - a.start));
  }
  return best;
}

double ms(std::int64_t samples) { return static_cast<double>(samples) * 1000.0 / kRate; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_compare HEADLESS.wav WINDOW.raw [LONG_SILENCE_MS]\n");
    return 2;
  }
  const double longSilenceMs = argc > 3 ? std::atof(argv[3]) : 1500.0;
  const auto h = samples(argv[1], kWavHeader);
  const auto w = samples(argv[2], 0);
  const auto hs = sounds(h);
  const auto ws = sounds(w);
  std::printf("headless: %zu sounds; window: %zu sounds\n", hs.size(), ws.size());
  if (hs.empty() || hs.size() != ws.size()) {
    std::printf("FAIL: the window played %zu sounds, the headless run %zu\n", ws.size(), hs.size());
    return 1;
  }
  int afterSilence = 0;
  for (std::size_t i = 0; i < hs.size(); ++i) {
    const Sound a = hs[i], b = ws[i];
    const auto lengthH = static_cast<std::int64_t>(a.end - a.start);
    const auto lengthW = static_cast<std::int64_t>(b.end - b.start);
    // Where it stands against the first sound, in each timeline.
    const double place = ms(static_cast<std::int64_t>(b.start - ws[0].start) -
                            static_cast<std::int64_t>(a.start - hs[0].start));
    const bool longSilence =
        i > 0 && ms(static_cast<std::int64_t>(a.start - hs[i - 1].end)) >= longSilenceMs;
    const double share = equalShare(h, a, w, b);
    std::printf("sound %zu at %.3f s: %lld samples, window %lld; %.1f%% equal; %+.1f ms%s\n", i,
                static_cast<double>(a.start) / kRate, static_cast<long long>(lengthH),
                static_cast<long long>(lengthW), 100 * share, place,
                longSilence ? " (after a long silence)" : "");
    afterSilence += longSilence;
    if (std::llabs(lengthW - lengthH) > 1) {
      std::printf("FAIL: sound %zu is cut or stretched\n", i);
      return 1;
    }
    // A tone's edge that falls elsewhere between two samples may touch zero once more.
    const int crossingsH = crossings(h, a), crossingsW = crossings(w, b);
    if (std::abs(crossingsW - crossingsH) > 1 + crossingsH / 500 || share < kEqualShare) {
      std::printf("FAIL: sound %zu is another wave\n", i);
      return 1;
    }
    if (std::abs(w[b.start]) > kFirstSampleLimit) {
      std::printf("FAIL: sound %zu starts with a click (%d)\n", i, w[b.start]);
      return 1;
    }
    if (place > kPlaceToleranceMs || place < -kPlaceToleranceMs) {
      std::printf("FAIL: sound %zu is %s\n", i, place > 0 ? "late" : "early");
      return 1;
    }
  }
  if (afterSilence == 0) {
    std::printf("FAIL: no sound came after a long silence\n");
    return 1;
  }
  std::printf("the same %zu sounds, %d of them after a long silence\n", hs.size(), afterSilence);
  return 0;
}
