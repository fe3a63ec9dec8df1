// The automatic scroll under the timer cadences a reader's machine gives it.
// Each cadence is a list of frame times on a microsecond clock over the same
// three seconds; for each, at several speeds: every frame moves within one
// pixel of speed x the time it stands for, the whole run covers the same
// distance, pauses begin when the scroll reaches their block and last their
// length exactly, and loop wraps keep the exact offset.
#include "container/auto_scroll_step.h"
#include "tests/support/check.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kRunUs = 3000000;

struct Cadence {
    const char* name;
    std::vector<std::int64_t> frames;  // times after the start, rising, the last at kRunUs
};

std::vector<std::int64_t> Every(double periodUs, double latencyUs = 0) {
    std::vector<std::int64_t> t;
    for (int k = 1;; ++k) {
        const auto at = static_cast<std::int64_t>(std::llround(k * periodUs + latencyUs));
        if (at >= kRunUs) break;
        t.push_back(at);
    }
    t.push_back(kRunUs);
    return t;
}

std::vector<Cadence> Cadences() {
    std::vector<Cadence> all;
    all.push_back({"20 ms exact", Every(20000)});
    // Windows' clock interrupt comes every 15.625 ms, and a 20 ms timer is
    // due at the second interrupt after the last one it fired at: 31.25 ms
    // apart, read a little after the interrupt. The tick count, which moves
    // in 15.6 ms steps, reads 31 and 32 ms (and 15 or 47 ms around a late
    // tick) between these frames; the scroll no longer reads it.
    {
        Cadence c{"31.25 ms on the 15.6 ms system clock", {}};
        std::uint32_t seed = 7;
        for (int k = 2;; k += 2) {
            seed = seed * 1103515245u + 12345u;
            const std::int64_t at = std::llround(k * 15625.0) + 20 + (seed >> 16) % 300;
            if (at >= kRunUs) break;
            c.frames.push_back(at);
        }
        c.frames.push_back(kRunUs);
        all.push_back(c);
    }
    {
        Cadence c{"20 ms with 1 ms of jitter", {}};
        std::uint32_t seed = 11;
        for (int k = 1;; ++k) {
            seed = seed * 1103515245u + 12345u;
            const std::int64_t at = k * std::int64_t{20000} + static_cast<std::int64_t>((seed >> 16) % 2001) - 1000;
            if (at >= kRunUs) break;
            c.frames.push_back(at);
        }
        c.frames.push_back(kRunUs);
        all.push_back(c);
    }
    {
        // The thread busy for 200 ms a second into the run.
        Cadence c{"20 ms with a 200 ms stall", {}};
        for (std::int64_t at = 20000; at < kRunUs; at += at == 1000000 ? 200000 : 20000) c.frames.push_back(at);
        c.frames.push_back(kRunUs);
        all.push_back(c);
    }
    all.push_back({"16.7 ms, paced by a 60 Hz display", Every(1e6 / 60)});
    all.push_back({"45 ms, a busy thread", Every(45000)});
    return all;
}

constexpr int kSpeeds[] = {1, 3, 10, 25, 37, 70};

// Pixels a speed covers in `us` microseconds: 5 x speed a second.
double Pixels(int speed, std::int64_t us) { return 5.0 * speed * static_cast<double>(us) / 1e6; }

std::int64_t WholePixels(int speed, std::int64_t us) { return 5 * speed * us / 1000000; }

// The first microsecond at which `speed` has covered `pixels` from a whole pixel.
std::int64_t TimeFor(int speed, std::int64_t pixels) {
    const std::int64_t units = pixels * 1000000, per = 5 * speed;
    return (units + per - 1) / per;
}

pn::AutoScrollState Scrolling(int speed, int position, bool loop) {
    pn::AutoScrollState s;
    s.scrolling = true;
    s.loop = loop;
    s.speed = speed;
    s.position = position;
    s.painted = position;
    pn::StartAutoScrollClock(s, 0);
    return s;
}

// Blocks named Block0, Block1, ... at the given tops.
pn::BlockArray BlocksAt(const std::vector<int>& tops) {
    pn::BlockArray blocks(tops.size());
    for (std::size_t i = 0; i < tops.size(); ++i) {
        blocks[i].Name = L"Block" + std::to_wstring(i);
        blocks[i].LayoutTop = tops[i];
    }
    return blocks;
}

// The largest difference between a frame's move and speed x its time, over
// the frames `moving` says count.
struct Worst {
    double error = 0;
    std::size_t frame = 0;
    int moved = 0;
    double expected = 0;
    void Note(std::size_t k, int m, double e) {
        if (std::fabs(m - e) <= error) return;
        error = std::fabs(m - e);
        frame = k;
        moved = m;
        expected = e;
    }
};

}  // namespace

TEST(every_frame_moves_by_its_time) {
    const pn::BlockArray blocks = BlocksAt({0});
    pn::AutoScrollTrack t;
    t.range = 100000;
    t.client = 300;
    t.blocks = &blocks;
    for (const Cadence& cadence : Cadences())
        for (int speed : kSpeeds) {
            pn::AutoScrollState s = Scrolling(speed, 0, false);
            Worst worst;
            std::int64_t previous = 0;
            for (std::size_t k = 0; k < cadence.frames.size(); ++k) {
                const int before = s.position;
                pn::AutoScrollFrame(s, t, cadence.frames[k]);
                worst.Note(k, s.position - before, Pixels(speed, cadence.frames[k] - previous));
                previous = cadence.frames[k];
            }
            ok(worst.error < 1.0,
               "%s, speed %d: frame %u moved %d px for %.2f px of time (%.2f px off, at most 1 allowed)",
               cadence.name, speed, static_cast<unsigned>(worst.frame), worst.moved, worst.expected, worst.error);
            // Every cadence ends at the same time at the same place.
            const std::int64_t total = WholePixels(speed, kRunUs);
            ok(s.position == total && s.scrolling, "%s, speed %d: %d px in %lld ms, expected %lld", cadence.name,
               speed, static_cast<int>(s.position), static_cast<long long>(kRunUs / 1000),
               static_cast<long long>(total));
        }
}

TEST(pauses_last_their_length_on_every_cadence) {
    // Two pause blocks the scroll reaches after 0.5 s and another 0.8 s of
    // motion, a 300 ms pause at each (longer than any frame, so a frame that
    // begins a pause never also ends it). When each pause begins and ends
    // follows from the speed alone, whatever the frames.
    for (const Cadence& cadence : Cadences())
        for (int speed : kSpeeds) {
            const int first = 10 + static_cast<int>(WholePixels(speed, 500000));
            const int second = first + static_cast<int>(WholePixels(speed, 800000));
            const pn::BlockArray blocks = BlocksAt({0, first, second, 100000});
            pn::AutoScrollTrack t;
            t.range = 100300;
            t.client = 300;
            t.blocks = &blocks;
            t.pauseList = L"Block1, Block2";
            t.pauseMs = 300;
            const std::int64_t firstEnds = TimeFor(speed, first - 10) + 300000;
            const std::int64_t secondEnds = firstEnds + TimeFor(speed, second - first) + 300000;
            const std::int64_t pauseEnds[] = {firstEnds, secondEnds};
            const int targets[] = {first, second};

            pn::AutoScrollState s = Scrolling(speed, 10, false);
            int pauses = 0;
            std::string wrong;
            Worst worst;
            std::int64_t previous = 0, movingFrom = 0;
            for (std::size_t k = 0; k < cadence.frames.size(); ++k) {
                const std::int64_t now = cadence.frames[k];
                const int before = s.position;
                const bool wasPausing = s.pausing;
                const int moved = pn::AutoScrollFrame(s, t, now);
                if (moved == 1) {
                    if (pauses < 2 && (s.position != targets[pauses] || s.pauseUntil != pauseEnds[pauses]) &&
                        wrong.empty())
                        wrong = "pause " + std::to_string(pauses + 1) + " at " + std::to_string(s.position) +
                                " until " + std::to_string(s.pauseUntil) + ", expected " +
                                std::to_string(targets[pauses]) + " until " + std::to_string(pauseEnds[pauses]);
                    ++pauses;
                } else if (s.pausing) {
                    if (s.position != before && wrong.empty())
                        wrong = "moved while pausing at frame " + std::to_string(k);
                } else {
                    // A frame that ends a pause moves for the time since its end.
                    movingFrom = wasPausing ? pauseEnds[pauses - 1] : previous;
                    worst.Note(k, s.position - before, Pixels(speed, now - movingFrom));
                }
                previous = now;
            }
            ok(pauses == 2 && wrong.empty(), "%s, speed %d: %d pauses, expected 2 at %d and %d; %s", cadence.name,
               speed, pauses, first, second, wrong.c_str());
            ok(worst.error < 1.0, "%s, speed %d: frame %u moved %d px for %.2f px of time (%.2f px off)",
               cadence.name, speed, static_cast<unsigned>(worst.frame), worst.moved, worst.expected, worst.error);
            // After the second pause the scroll moved for the rest of the run.
            const std::int64_t total = second + WholePixels(speed, kRunUs - secondEnds);
            ok(s.position == total, "%s, speed %d: at %d after the run, expected %lld", cadence.name, speed,
               static_cast<int>(s.position), static_cast<long long>(total));
        }
}

TEST(loop_wraps_keep_the_offset_on_every_cadence) {
    // Content a fifth of the run's distance long (and at least 7 pixels):
    // the scroll wraps about five times, the painted position going down by
    // the content's length each time.
    const pn::BlockArray blocks = BlocksAt({0});
    for (const Cadence& cadence : Cadences())
        for (int speed : kSpeeds) {
            const std::int64_t distance = WholePixels(speed, kRunUs);
            pn::AutoScrollTrack t;
            t.range = static_cast<std::int32_t>(std::max<std::int64_t>(distance / 5, 7));
            t.client = t.range / 2;
            t.blocks = &blocks;
            const int start = t.range - 3;
            pn::AutoScrollState s = Scrolling(speed, start, true);
            Worst worst;
            std::int64_t previous = 0;
            bool outside = false;
            for (std::size_t k = 0; k < cadence.frames.size(); ++k) {
                // What the scroll has covered: the position, and a content
                // length for each time the painted position was lowered.
                const std::int64_t before = std::int64_t{s.position} - s.painted;
                pn::AutoScrollFrame(s, t, cadence.frames[k]);
                const std::int64_t after = std::int64_t{s.position} - s.painted;
                worst.Note(k, static_cast<int>(after - before), Pixels(speed, cadence.frames[k] - previous));
                outside = outside || s.position < 0 || s.position >= t.range;
                previous = cadence.frames[k];
            }
            const std::int64_t covered = std::int64_t{s.position} - s.painted;
            const std::int64_t laps = (start - s.painted) / t.range;
            ok(!outside && worst.error < 1.0,
               "%s, speed %d: position left the content %d; frame %u moved %d px for %.2f px of time", cadence.name,
               speed, outside, static_cast<unsigned>(worst.frame), worst.moved, worst.expected);
            ok(covered == distance && s.position == (start + distance) % t.range && (start - s.painted) % t.range == 0,
               "%s, speed %d, content %d: covered %lld px in %lld laps to %d, expected %lld px to %lld", cadence.name,
               speed, static_cast<int>(t.range), static_cast<long long>(covered), static_cast<long long>(laps),
               static_cast<int>(s.position), static_cast<long long>(distance),
               static_cast<long long>((start + distance) % t.range));
        }
}
