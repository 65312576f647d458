/*
 * Turns a film request into a frame count and a number of run steps between frames, and estimates
 * the memory encoding such a film takes at its peak. PlanVideo checks its inputs in a fixed order
 * and returns the first fault it meets. FilmMemory's estimate, with FilmEncoderThreads giving the
 * MP4 thread count, is weighed against the process's room by FilmMemoryShort.
 */
#include "data/video_plan.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace sferion {

std::variant<TVideoPlan, TVideoFault> PlanVideo(const TVideoRequest& request) {
  // Written as !(x > 0) so that a NaN fails as well as zero or a negative step.
  if (!(request.Dt > 0) || !std::isfinite(request.Dt)) return TVideoFault::NoStep;
  if (!(request.Span > 0) || !std::isfinite(request.Span)) return TVideoFault::BadSpan;
  if (request.FramesPerSecond < 1 || request.FramesPerSecond > MaxFramesPerSecond) return TVideoFault::BadRate;
  if (!(request.PerSecond > 0) || !std::isfinite(request.PerSecond)) return TVideoFault::BadPerSecond;
  // Example: Span 36000 s at 3600 s a film second and 30 frames a second gives 300 frames; with Dt
  // 6 the steps below are 36000 / 300 / 6 = 20. The bound is tested on the long double before the
  // cast, so an infinite or huge count never reaches long long.
  const long double frames = std::round(request.Span / request.PerSecond * request.FramesPerSecond);
  if (!(frames <= MaxFrames)) return TVideoFault::TooManyFrames;
  TVideoPlan plan;
  // A span that rounds to no frame still gets one.
  plan.Frames = std::max(1LL, static_cast<long long>(frames));
  const long double steps = std::round(request.Span / plan.Frames / request.Dt);
  if (!(steps <= MaxStepsPerFrame)) return TVideoFault::TooManySteps;
  plan.StepsPerFrame = std::max(1LL, static_cast<long long>(steps));
  return plan;
}

long double DefaultPerSecond(long double span) { return span / 10; }

namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;
// The drawing and encoding libraries' own, whatever the size (a little above the measures).
constexpr std::uint64_t LibrariesMemory = 160 * MiB;
constexpr std::uint64_t Mp4BytesAPixel = 185, Mp4BytesAPixelAThread = 15, GifBytesAPixel = 24;
// Address space reserved and never touched: the libraries' mappings, each thread's stack and
// allocation arena (64 MiB), and the slack of the frames' large allocations. Measured beyond
// the resident peak with three encoder threads: 694 MiB at 640×480, 836 MiB at 1920×1080,
// 975 MiB at 2048×2048.
constexpr std::uint64_t ReservedSpace = 640 * MiB, ReservedSpaceAThread = 72 * MiB, ReservedSpaceAPixel = 32;

}  // namespace

TFilmMemory FilmMemory(TVideoKind kind, int width, int height, int encoderThreads) {
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
  const std::uint64_t threads = static_cast<std::uint64_t>(std::max(encoderThreads, 1));
  const std::uint64_t perPixel =
      kind == TVideoKind::Gif ? GifBytesAPixel : Mp4BytesAPixel + Mp4BytesAPixelAThread * (threads - 1);
  TFilmMemory memory;
  // Example: an MP4 of 1920×1080 on three threads takes 185 + 2 × 15 = 215 bytes a pixel,
  // 445,824,000 bytes, about 425 MiB above the libraries' 160 MiB.
  memory.Resident = LibrariesMemory + pixels * perPixel;
  memory.AddressSpace = memory.Resident + ReservedSpace +
                        (kind == TVideoKind::Gif ? 1 : threads) * ReservedSpaceAThread + pixels * ReservedSpaceAPixel;
  return memory;
}

int FilmEncoderThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int processors = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  if (processors < 1) processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Integer half again: one processor gives 1 thread, two give 3; hardware_concurrency may report
  // 0, hence its floor of 1.
  return std::max(1, processors * 3 / 2);
}

std::optional<TFilmMemoryShort> FilmMemoryShort(const TFilmMemory& need, const TMemoryRoom& room) {
  // Resident memory is tested first, so it is the one reported when both are short; a room left
  // empty is not tested.
  if (room.Resident && need.Resident > *room.Resident) return TFilmMemoryShort{false, need.Resident, *room.Resident};
  if (room.AddressSpace && need.AddressSpace > *room.AddressSpace)
    return TFilmMemoryShort{true, need.AddressSpace, *room.AddressSpace};
  return std::nullopt;
}

}  // namespace sferion
