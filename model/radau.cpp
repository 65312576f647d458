#include "model/radau.h"

#include <algorithm>
#include <cmath>

namespace sferion {

namespace {

using Extended = long double;

// Pₙ(x) + Pₙ₊₁(x) for the Legendre polynomials of degrees 7 and 8, and its derivative.
void RadauPolynomial(Extended x, Extended& value, Extended& slope) {
  Extended p0 = 1, p1 = x, d0 = 0, d1 = 1;  // P and P′ of degrees n − 1 and n
  Extended p7 = 0, d7 = 0;
  for (int n = 1; n < 8; ++n) {
    const Extended p2 = ((2 * n + 1) * x * p1 - n * p0) / (n + 1);
    const Extended d2 = d0 + (2 * n + 1) * p1;
    p0 = p1, p1 = p2, d0 = d1, d1 = d2;
    if (n == 6) p7 = p1, d7 = d1;
  }
  value = p7 + p1;
  slope = d7 + d1;
}

// The spacings and the matrices between the two forms of the acceleration's polynomial: the
// b form of powers of h and the g form of divided differences,
//   a(h) = a₀ + g₀h + g₁h(h − h₁) + g₂h(h − h₁)(h − h₂) + … + g₆h(h − h₁)…(h − h₆).
struct TCoefficients {
  std::array<Extended, 8> H{};
  Extended FromG[7][7] = {};  // b_k = Σ_j FromG[j][k]·g_j, j ≥ k
  Extended FromB[7][7] = {};  // g_j = Σ_k FromB[j][k]·b_k, k ≥ j

  TCoefficients() {
    // The roots of P₇ + P₈ on (−1, 1) besides −1, from their values to 30 digits, refined
    // by Newton's method: the left Radau points, moved onto [0, 1].
    const Extended start[7] = {0.0562625605369221464656521910318L, 0.180240691736892364987579942780L,
                               0.352624717113169637373907769648L,  0.547153626330555383001448554766L,
                               0.734210177215410531523210605558L,  0.885320946839095768090359771030L,
                               0.977520613561287501891174488626L};
    for (int n = 0; n < 7; ++n) {
      Extended x = 2 * start[n] - 1;
      for (int k = 0; k < 4; ++k) {
        Extended value, slope;
        RadauPolynomial(x, value, slope);
        x -= value / slope;
      }
      H[n + 1] = (x + 1) / 2;
    }
    // Π_{m=1..j}(h − h_m), coefficient by coefficient: b_k takes g_j's share of h^{k+1}.
    Extended product[8] = {1};
    for (int j = 0; j < 7; ++j) {
      if (j > 0)
        for (int k = j; k >= 0; --k) product[k] = (k > 0 ? product[k - 1] : 0) - H[j] * product[k];
      for (int k = 0; k <= j; ++k) FromG[j][k] = product[k];
    }
    // The inverse of that unit triangle.
    for (int j = 6; j >= 0; --j) {
      FromB[j][j] = 1;
      for (int k = j + 1; k < 7; ++k) {
        Extended sum = 0;
        for (int i = j + 1; i <= k; ++i) sum += FromG[i][j] * FromB[i][k];
        FromB[j][k] = -sum;
      }
    }
  }
};

const TCoefficients& Coefficients() {
  static const TCoefficients coefficients;
  return coefficients;
}

// The shares of b_k in the place and the speed at h: ∫∫ h^{k+1} = h^{k+3}/((k+2)(k+3)) and
// ∫ h^{k+1} = h^{k+2}/(k+2), as reciprocals.
constexpr Extended PlaceShare[7] = {1.0L / 6, 1.0L / 12, 1.0L / 20, 1.0L / 30, 1.0L / 42, 1.0L / 56, 1.0L / 72};
constexpr Extended SpeedShare[7] = {1.0L / 2, 1.0L / 3, 1.0L / 4, 1.0L / 5, 1.0L / 6, 1.0L / 7, 1.0L / 8};

bool AllFinite(const std::vector<Extended>& values) {
  for (const Extended value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

const std::array<long double, 8>& RadauSpacings() { return Coefficients().H; }

void TRadau::Forget() {
  proposal_ = 0;
  haveReference_ = false;
  since_ = 0;
}

std::size_t TRadau::Footprint() const {
  std::size_t values = 0;
  for (const std::array<Values, 7>* set : {&reference_, &referencePredicted_, &b_, &g_, &predicted_})
    for (const Values& each : *set) values += each.capacity();
  for (const Values* each : {&x0_, &v0_, &a0_, &at_, &acc_}) values += each->capacity();
  return sizeof(TRadau) + values * sizeof(long double);
}

// Each pair once: both bodies take their share of the one square root and division.
void TRadau::Accelerations(const Values& at, Values& acc) {
  ++evaluations_;
  const std::vector<Extended>& gm = *gm_;
  std::fill(acc.begin(), acc.end(), Extended(0));
  for (std::size_t i = 0; i < bodies_; ++i) {
    const Extended xi = at[3 * i], yi = at[3 * i + 1], zi = at[3 * i + 2];
    Extended ax = acc[3 * i], ay = acc[3 * i + 1], az = acc[3 * i + 2];
    for (std::size_t j = i + 1; j < bodies_; ++j) {
      const Extended dx = at[3 * j] - xi, dy = at[3 * j + 1] - yi, dz = at[3 * j + 2] - zi;
      const Extended squared = (dx * dx + dy * dy) + dz * dz;
      const Extended inverse = 1 / (squared * __builtin_sqrtl(squared));
      const Extended toJ = gm[j] * inverse, toI = gm[i] * inverse;
      ax += toJ * dx;
      ay += toJ * dy;
      az += toJ * dz;
      acc[3 * j] -= toI * dx;
      acc[3 * j + 1] -= toI * dy;
      acc[3 * j + 2] -= toI * dz;
    }
    acc[3 * i] = ax;
    acc[3 * i + 1] = ay;
    acc[3 * i + 2] = az;
  }
}

// The polynomial of the last whole step, carried over to a step of dt that starts `since_`
// after its end: with τ/D = σ + q·h, σ = 1 + since/D, q = dt/D, the coefficient of h^m takes
// C(k+1, m)·σ^{k+1−m}·q^m of b_k. What the last prediction missed is added again as it was
// (Everhart's correction). Nothing is predicted after a fresh start or too far ahead.
void TRadau::Predict(Extended dt) {
  const std::size_t n3 = 3 * bodies_;
  const Extended sigma = haveReference_ ? 1 + since_ / referenceLength_ : 0;
  const Extended q = haveReference_ ? dt / referenceLength_ : 0;
  if (!haveReference_ || sigma + q > FarthestPrediction) {
    for (int k = 0; k < 7; ++k) {
      std::fill(b_[k].begin(), b_[k].end(), Extended(0));
      std::fill(predicted_[k].begin(), predicted_[k].end(), Extended(0));
    }
    return;
  }
  // share[k][m − 1] = C(k+1, m)·σ^{k+1−m}·q^m
  Extended share[7][7] = {};
  Extended binomial[9][9] = {};
  for (int n = 0; n <= 8; ++n) {
    binomial[n][0] = binomial[n][n] = 1;
    for (int m = 1; m < n; ++m) binomial[n][m] = binomial[n - 1][m - 1] + binomial[n - 1][m];
  }
  for (int k = 0; k < 7; ++k)
    for (int m = 1; m <= k + 1; ++m) {
      Extended term = binomial[k + 1][m];
      for (int p = 0; p < k + 1 - m; ++p) term *= sigma;
      for (int p = 0; p < m; ++p) term *= q;
      share[k][m - 1] = term;
    }
  for (std::size_t c = 0; c < n3; ++c)
    for (int m = 0; m < 7; ++m) {
      Extended sum = 0;
      for (int k = 6; k >= m; --k) sum += share[k][m] * reference_[k][c];
      predicted_[m][c] = sum;
      b_[m][c] = sum + (reference_[m][c] - referencePredicted_[m][c]);
    }
}

TRadauOutcome TRadau::Advance(TPhases& phases, const std::vector<long double>& gm, long double span, long double trial,
                              long double floor, long double from, const std::function<bool()>& goOn) {
  const TCoefficients& co = Coefficients();
  const std::array<Extended, 8>& h = co.H;
  TRadauOutcome outcome;
  if (phases.size() != bodies_) {
    Forget();
    bodies_ = phases.size();
  }
  const std::size_t n3 = 3 * bodies_;
  gm_ = &gm;
  for (std::array<Values, 7>* set : {&reference_, &referencePredicted_, &b_, &g_, &predicted_})
    for (Values& values : *set) values.resize(n3);
  for (Values* values : {&x0_, &v0_, &a0_, &at_, &acc_}) values->resize(n3);
  for (std::size_t i = 0; i < bodies_; ++i)
    for (int c = 0; c < 3; ++c) {
      x0_[3 * i + c] = phases[i].P[c];
      v0_[3 * i + c] = phases[i].V[c];
    }
  auto store = [&] {
    for (std::size_t i = 0; i < bodies_; ++i)
      for (int c = 0; c < 3; ++c) {
        phases[i].P[c] = x0_[3 * i + c];
        phases[i].V[c] = v0_[3 * i + c];
      }
  };
  if (!AllFinite(x0_) || !AllFinite(v0_)) return {TRadauEnd::NotNumbers, from, 0};
  if (proposal_ <= 0) proposal_ = trial;

  // Everything an advance carries from one step to the next is the state, the members and
  // `done`; the pull at the start is worked out again, to the same bits, after a stop.
  Extended done = from;
  bool startPulled = false;  // a0_ holds the pull at x0_ (a refused step keeps it)
  while (done < span) {
    if (!(proposal_ >= floor)) {
      store();
      return {TRadauEnd::Floor, done, outcome.Steps};
    }
    const Extended remaining = span - done;
    const bool cut = proposal_ >= remaining;
    const Extended dt = cut ? remaining : proposal_;

    if (!startPulled) Accelerations(x0_, a0_);
    startPulled = true;
    if (!AllFinite(a0_)) {
      store();
      return {TRadauEnd::NotNumbers, done, outcome.Steps};
    }
    Predict(dt);
    for (std::size_t c = 0; c < n3; ++c)
      for (int j = 0; j < 7; ++j) {
        Extended sum = 0;
        for (int k = 6; k >= j; --k) sum += co.FromB[j][k] * b_[k][c];
        g_[j][c] = sum;
      }

    // Predictor-corrector: the accelerations at the spacings refine g and b until b₆ stops
    // changing, or starts to wander.
    Extended change = HUGE_VALL, lastChange = 2, largestA = 0;
    for (int iterations = 0;; ++iterations) {
      if (change < ConvergedChange) break;
      if (iterations > 2 && lastChange <= change) break;
      if (iterations >= MostIterations) break;
      lastChange = change;
      Extended largestChange = 0;
      largestA = 0;
      for (int n = 1; n < 8; ++n) {
        const Extended hn = h[n];
        for (std::size_t c = 0; c < n3; ++c) {
          Extended inner = b_[6][c] * PlaceShare[6];
          for (int k = 5; k >= 0; --k) inner = inner * hn + b_[k][c] * PlaceShare[k];
          inner = inner * hn + a0_[c] / 2;
          at_[c] = x0_[c] + hn * dt * (v0_[c] + hn * dt * inner);
        }
        Accelerations(at_, acc_);
        for (std::size_t c = 0; c < n3; ++c) {
          Extended divided = (acc_[c] - a0_[c]) / hn;
          for (int m = 1; m < n; ++m) divided = (divided - g_[m - 1][c]) / (hn - h[m]);
          const Extended delta = divided - g_[n - 1][c];
          g_[n - 1][c] = divided;
          for (int k = 0; k < n; ++k) b_[k][c] += co.FromG[n - 1][k] * delta;
          if (n == 7) {
            largestChange = std::max(largestChange, std::fabs(delta));
            largestA = std::max(largestA, std::fabs(acc_[c]));
          }
        }
      }
      change = largestA > 0 ? largestChange / largestA : largestChange > 0 ? HUGE_VALL : 0;
      if (std::isnan(change)) break;
    }

    // The step the tolerance asks for next: b₆ grows as the seventh power of the step.
    Extended largestB6 = 0;
    for (std::size_t c = 0; c < n3; ++c) largestB6 = std::max(largestB6, std::fabs(b_[6][c]));
    const Extended error = largestA > 0 ? largestB6 / largestA : 0;
    Extended next = std::isnormal(error) ? dt * std::pow(tolerance_ / error, 1.0L / 7) : dt / Safety;
    if (std::isnan(next)) {
      store();
      return {TRadauEnd::NotNumbers, done, outcome.Steps};
    }
    if (next < Safety * dt) {
      ++refused_;
      proposal_ = next;
      if (goOn && !goOn()) {
        store();
        return {TRadauEnd::Stopped, done, outcome.Steps};
      }
      continue;
    }
    next = std::min(next, dt / Safety);

    // The step is kept: place and speed at its end.
    for (std::size_t c = 0; c < n3; ++c) {
      Extended place = 0, speed = 0;
      for (int k = 6; k >= 0; --k) {
        place += b_[k][c] * PlaceShare[k];
        speed += b_[k][c] * SpeedShare[k];
      }
      place += a0_[c] / 2;
      speed += a0_[c];
      at_[c] = x0_[c] + (dt * v0_[c] + dt * dt * place);
      acc_[c] = v0_[c] + dt * speed;
    }
    if (!AllFinite(at_) || !AllFinite(acc_)) {
      store();
      return {TRadauEnd::NotNumbers, done, outcome.Steps};
    }
    std::swap(x0_, at_);
    std::swap(v0_, acc_);
    startPulled = false;
    ++outcome.Steps;
    done = cut ? span : done + dt;
    if (cut && dt < proposal_) {
      // Cut short to land on the end: the step it was cut from, and its prediction, stay for
      // the next advance. A cut step's own b₆ is mostly rounding, and scaled up to the step
      // after it would spoil that step's start; only where even the cut step was too long
      // for the tolerance does its word count.
      since_ += dt;
      if (next < dt) proposal_ = next;
    } else {
      std::swap(reference_, b_);
      std::swap(referencePredicted_, predicted_);
      haveReference_ = true;
      referenceLength_ = dt;
      since_ = 0;
      proposal_ = next;
    }
    if (done < span && goOn && !goOn()) {
      store();
      return {TRadauEnd::Stopped, done, outcome.Steps};
    }
  }
  store();
  outcome.Done = span;
  return outcome;
}

}  // namespace sferion
