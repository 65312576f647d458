// A film of a run planned from what the user asks: the simulated span to record, the frame
// rate, and the simulated time a second of film shows, on the step the slider gives. The run
// advances by whole steps, so the time between two frames is a whole number of them.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "data/memory_room.h"
#include "data/video_file.h"

namespace sferion {

struct TVideoRequest {
  long double Span = 0;       // simulated seconds to record
  int FramesPerSecond = 30;   // of the film
  long double PerSecond = 0;  // simulated seconds a second of film shows
  float Dt = 0;               // the slider's step, s
};

struct TVideoPlan {
  long long Frames = 0;         // the first of them the run as it stands
  long long StepsPerFrame = 0;  // of Dt, between one frame and the next
  long long Steps() const { return (Frames - 1) * StepsPerFrame; }
};

// Why no film can be planned.
enum class TVideoFault {
  NoStep,         // the slider gives no step: one is to be chosen first
  BadSpan,        // the span is not a positive time
  BadRate,        // the frame rate is not a whole number from 1 to MaxFramesPerSecond
  BadPerSecond,   // the time per second of film is not a positive time
  TooManyFrames,  // more than MaxFrames
  TooManySteps,   // more than MaxStepsPerFrame between two frames
};

inline constexpr int MaxFramesPerSecond = 120;
// An hour of film at 30 frames a second; beyond it, a film is more likely a slip of a unit.
inline constexpr long long MaxFrames = 108000;
// What one call of the run's advance takes at once.
inline constexpr long long MaxStepsPerFrame = 2147483647;

// Frames: the film's length in seconds (Span / PerSecond) times the rate, rounded, at least
// one; steps: the span a frame stands for over Dt, rounded, at least one.
std::variant<TVideoPlan, TVideoFault> PlanVideo(const TVideoRequest& request);

// The time per second of film offered for a span before the user chooses one: a film of ten
// seconds.
long double DefaultPerSecond(long double span);

// What making a film takes at its peak, whether the window or the runner makes it: the frame
// drawn and read back, and the encoder's frames. H.264 (libx264, preset medium) holds some
// fifty frames at once, in several forms each, for its look-ahead, its B-frames and its
// threads, about 185 bytes a pixel on one thread and 15 more for each further one; a GIF
// holds one frame, about 24 bytes a pixel. The frame rate makes no difference: the encoder
// counts its frames, not its seconds. Measured by the peak resident size of sferion-run
// making films of 50 frames; on two processors (three encoder threads): 202 MiB at 640×480,
// 568 MiB at 1920×1080, 969 MiB at 2048×2048 and 13.1 GB at 8192×8192; on one processor 187,
// 502 and 840 MiB; GIFs 159 MiB at 1920×1080, 201 MiB at 2048×2048.
struct TFilmMemory {
  std::uint64_t Resident = 0;      // bytes in memory
  std::uint64_t AddressSpace = 0;  // bytes of address space, which threads and libraries reserve beyond that
};
TFilmMemory FilmMemory(TVideoKind kind, int width, int height, int encoderThreads);
// The threads libx264 takes of itself: half again the processors the program may run on.
int FilmEncoderThreads();

// What a film lacks when its need does not fit the room there is: the need and the room of
// the memory that is short.
struct TFilmMemoryShort {
  bool AddressSpace = false;  // the process's limit on its address space (or data), not the memory
  std::uint64_t Need = 0, Room = 0;
};
std::optional<TFilmMemoryShort> FilmMemoryShort(const TFilmMemory& need, const TMemoryRoom& room);

}  // namespace sferion
