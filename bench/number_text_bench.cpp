/*
 * Times turning floats into text in two ways and parsing such text back, both with "," passed to
 * them, over values taken from a random cluster's bodies. Each benchmark builds its inputs before
 * the timed loop and counts one item per value.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "data/number_text.h"
#include "test_bodies.h"

using namespace sferion;

namespace {

// Eight values per body (mass, R, and each component of P and V), so the inputs mix magnitudes.
std::vector<float> Values() {
  std::vector<float> values;
  for (const TAstrel& body : RandomCluster(256, 5))
    for (float v : {body.M, body.R, body.P.X, body.P.Y, body.P.Z, body.V.X, body.V.Y, body.V.Z}) values.push_back(v);
  return values;
}

void BM_FormatNumberText(benchmark::State& state) {
  const std::vector<float> values = Values();
  for (auto _ : state)
    for (float v : values) benchmark::DoNotOptimize(FormatNumberText(v, ","));
  state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_FormatGeneralNumberText(benchmark::State& state) {
  const std::vector<float> values = Values();
  for (auto _ : state)
    for (float v : values) benchmark::DoNotOptimize(FormatGeneralNumberText(v, ","));
  state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_ParseNumber(benchmark::State& state) {
  std::vector<std::string> texts;
  // The texts come from FormatNumberText, so parsing is timed on that formatter's own output;
  // formatting here stays outside the timing.
  for (float v : Values()) texts.push_back(FormatNumberText(v, ","));
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(ParseNumber(text, ","));
  state.SetItemsProcessed(state.iterations() * texts.size());
}

BENCHMARK(BM_FormatNumberText);
BENCHMARK(BM_FormatGeneralNumberText);
BENCHMARK(BM_ParseNumber);

}  // namespace
