#include "roof/beam.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace roofspan {
namespace {

// The largest value of f on [0, length]: sampled, then narrowed down by golden section
// around the best sample. The deflection curves here have one extreme of each sign a
// part at most, so the bracket around the best sample holds it.
double largest(const std::function<double(double)>& f, double length) {
  constexpr int kSamples = 256;
  int best = 0;
  double bestValue = f(0);
  for (int i = 1; i <= kSamples; ++i) {
    const double value = f(length * i / kSamples);
    if (value > bestValue) {
      best = i;
      bestValue = value;
    }
  }
  double low = length * std::max(best - 1, 0) / kSamples;
  double high = length * std::min(best + 1, kSamples) / kSamples;
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int step = 0; step < 100 && high - low > 1e-12 * length; ++step) {
    const double a = high - ratio * (high - low);
    const double b = low + ratio * (high - low);
    if (f(a) >= f(b)) {
      high = b;
    } else {
      low = a;
    }
  }
  return std::max(bestValue, f((low + high) / 2));
}

// The downward and upward extremes of a deflection curve (EI times the deflection).
PartDeflection extremes(const std::function<double(double)>& curve, double length, bool tip) {
  return {.down = std::max(0.0, largest(curve, length)),
          .up = std::max(0.0, largest([&](double x) { return -curve(x); }, length)),
          .length = length,
          .tip = tip};
}

// A span on two supports with a uniform load w and the moment m (sagging positive) at
// its far end: EI times its deflection at x.
double spanCurve(double w, double m, double span, double x) {
  const double l = span;
  return w * x * (l * l * l - 2 * l * x * x + x * x * x) / 24 + m * x * (l * l - x * x) / (6 * l);
}

// The moments along a span that starts with the reaction r at its near end, carries w
// and ends in the moment m: their extremes go into the response.
void spanMoments(double r, double w, double span, double m, BeamResponse& response) {
  response.sagging = std::max({response.sagging, m, 0.0});
  response.hogging = std::min({response.hogging, m, 0.0});
  if (w != 0) {
    const double x = r / w;
    if (x > 0 && x < span) {
      const double peak = r * x - w * x * x / 2;
      response.sagging = std::max(response.sagging, peak);
      response.hogging = std::min(response.hogging, peak);
    }
  }
}

BeamResponse simple(double l, double w) {
  BeamResponse response;
  spanMoments(w * l / 2, w, l, 0, response);
  response.reactions = {w * l / 2, w * l / 2};
  response.deflections.push_back(
      extremes([&](double x) { return spanCurve(w, 0, l, x); }, l, false));
  return response;
}

// Two equal spans: the moment over the middle support by the three-moment equation.
BeamResponse twoSpan(double l, double w1, double w2) {
  BeamResponse response;
  const double middle = -(w1 + w2) * l * l / 16;
  const double ra = w1 * l / 2 + middle / l;
  const double rc = w2 * l / 2 + middle / l;
  spanMoments(ra, w1, l, middle, response);
  spanMoments(rc, w2, l, middle, response);
  response.reactions = {ra, (w1 + w2) * l - ra - rc, rc};
  const PartDeflection first =
      extremes([&](double x) { return spanCurve(w1, middle, l, x); }, l, false);
  const PartDeflection second =
      extremes([&](double x) { return spanCurve(w2, middle, l, x); }, l, false);
  response.deflections.push_back({.down = std::max(first.down, second.down),
                                   .up = std::max(first.up, second.up),
                                   .length = l,
                                   .tip = false});
  return response;
}

BeamResponse cantilever(double a, double w) {
  BeamResponse response;
  response.hogging = std::min(0.0, -w * a * a / 2);
  response.sagging = std::max(0.0, -w * a * a / 2);
  response.reactions = {w * a};
  // From the support, s along the overhang: EI v = w s^2 (6a^2 - 4as + s^2) / 24.
  response.deflections.push_back(extremes(
      [&](double s) { return w * s * s * (6 * a * a - 4 * a * s + s * s) / 24; }, a, true));
  return response;
}

// The back span b from its end support A to the support B, then the overhang a.
BeamResponse overhang(double a, double b, double wb, double wa) {
  BeamResponse response;
  const double atSupport = -wa * a * a / 2;
  const double ra = wb * b / 2 + atSupport / b;
  spanMoments(ra, wb, b, atSupport, response);
  response.reactions = {ra, wb * b + wa * a - ra};
  response.deflections.push_back(
      extremes([&](double x) { return spanCurve(wb, atSupport, b, x); }, b, false));
  // The overhang turns with the back span's end at B (the slope of spanCurve there),
  // and bends as a cantilever from it.
  const double slope = -wb * b * b * b / 24 - atSupport * b / 3;
  response.deflections.push_back(extremes(
      [&](double s) { return slope * s + wa * s * s * (6 * a * a - 4 * a * s + s * s) / 24; }, a,
      true));
  return response;
}

}  // namespace

int partsOf(BeamKind kind) {
  return kind == BeamKind::TwoSpan || kind == BeamKind::Overhang ? 2 : 1;
}

BeamResponse respond(const Beam& beam, const std::vector<double>& loads) {
  switch (beam.kind) {
    case BeamKind::Simple:
      return simple(beam.span, loads.at(0));
    case BeamKind::TwoSpan:
      return twoSpan(beam.span, loads.at(0), loads.at(1));
    case BeamKind::Cantilever:
      return cantilever(beam.span, loads.at(0));
    case BeamKind::Overhang:
      return overhang(beam.span, beam.backSpan, loads.at(0), loads.at(1));
  }
  return {};  // not reached: every kind has its case
}

}  // namespace roofspan
