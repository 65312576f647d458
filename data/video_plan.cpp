#include "data/video_plan.h"

#include <algorithm>
#include <cmath>

namespace sferion {

std::variant<TVideoPlan, TVideoFault> PlanVideo(const TVideoRequest& request) {
  if (!(request.Dt > 0) || !std::isfinite(request.Dt)) return TVideoFault::NoStep;
  if (!(request.Span > 0) || !std::isfinite(request.Span)) return TVideoFault::BadSpan;
  if (request.FramesPerSecond < 1 || request.FramesPerSecond > MaxFramesPerSecond) return TVideoFault::BadRate;
  if (!(request.PerSecond > 0) || !std::isfinite(request.PerSecond)) return TVideoFault::BadPerSecond;
  const long double frames = std::round(request.Span / request.PerSecond * request.FramesPerSecond);
  if (!(frames <= MaxFrames)) return TVideoFault::TooManyFrames;
  TVideoPlan plan;
  plan.Frames = std::max(1LL, static_cast<long long>(frames));
  const long double steps = std::round(request.Span / plan.Frames / request.Dt);
  if (!(steps <= MaxStepsPerFrame)) return TVideoFault::TooManySteps;
  plan.StepsPerFrame = std::max(1LL, static_cast<long long>(steps));
  return plan;
}

long double DefaultPerSecond(long double span) { return span / 10; }

}  // namespace sferion
