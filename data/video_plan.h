// A film of a run planned from what the user asks: the simulated span to record, the frame
// rate, and the simulated time a second of film shows, on the step the slider gives. The run
// advances by whole steps, so the time between two frames is a whole number of them.
#pragma once

#include <variant>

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

}  // namespace sferion
