#pragma once

#include <vector>

namespace roofspan {

// The beams a strip of roof plate 1 m wide spans as, under uniform line loads, in one
// consistent system of units (kg and cm, or N and mm). Moments and reactions follow
// from the loads alone; a deflection is given as EI times the deflection, so that the
// caller divides by the E and I of the bending that causes it.
enum class BeamKind {
  Simple,      // one span L on two supports
  TwoSpan,     // two equal spans L, continuous over the middle support
  Cantilever,  // an overhang L fixed at its support
  Overhang,    // an overhang L beyond the support of a back span b
};

struct Beam {
  BeamKind kind = BeamKind::Simple;
  double span = 0;      // L: the span, or the overhang
  double backSpan = 0;  // b, of an overhang only
};

// The parts a load may be put on or left off: for a two-span beam its first and second
// span, for an overhang its back span and the overhang; the other beams have one.
int partsOf(BeamKind kind);

// A deflection extreme of one part that deflects, as EI x deflection: downward and
// upward (both zero or more). A tip deflects the other way from a span under the same
// load: its downward deflection comes of negative (hogging) bending.
struct PartDeflection {
  double down = 0;
  double up = 0;
  double length = 0;  // the length its limit L/N is a fraction of
  bool tip = false;   // a cantilever's tip, held to the cantilever's limit
};

struct BeamResponse {
  double sagging = 0;  // the largest positive (sagging) moment, zero or more
  double hogging = 0;  // the most negative (hogging) moment, zero or less
  // The support reactions, upward positive (the support pushes the plate up): a
  // negative one is the plate pulling at its fasteners. In the supports' order.
  std::vector<double> reactions;
  std::vector<PartDeflection> deflections;  // the spans' (one for both of a two-span beam), the tip
};

// The response to a line load on each part (partsOf(kind) of them), downward positive.
BeamResponse respond(const Beam& beam, const std::vector<double>& loads);

}  // namespace roofspan
