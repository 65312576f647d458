#include "model/step_variants.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/gravity.h"
#include "model/gravity_filtered.h"

namespace sferion {

namespace {

bool AlwaysSupported() { return true; }

bool ExtendedPass(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  AccumulateGravityX87(bodies, positions, acc);
  return true;
}

constexpr TStepVariantEntry Variants[] = {
    {TStepVariant::Avx2, "avx2", ProcessorRunsAvx2, AccumulateGravityAvx2},
    {TStepVariant::X87, "x87", AlwaysSupported, ExtendedPass},
};
static_assert(std::end(Variants)[-1].Variant == TStepVariant::X87,
              "the extended code comes last: the automatic choice and every fallback end there");

// Names SFERION_STEP may give for a variant this build does not carry, with the words its
// message uses.
struct TAbsentVariant {
  std::string_view Name;
  std::string_view Title;
};
constexpr TAbsentVariant AbsentVariants[] = {{"avx512", "AVX-512"}};

// "avx2 or x87": the names of the variants, or of those this processor supports.
std::string Choices(bool supportedOnly) {
  std::vector<std::string_view> names;
  for (const TStepVariantEntry& entry : Variants)
    if (!supportedOnly || entry.Supported()) names.push_back(entry.Name);
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += k + 1 < names.size() ? ", " : " or ";
    text += names[k];
  }
  return text;
}

}  // namespace

std::span<const TStepVariantEntry> StepVariants() { return Variants; }

const TStepVariantEntry& EntryOf(TStepVariant variant) {
  return *std::find_if(std::begin(Variants), std::end(Variants),
                       [variant](const TStepVariantEntry& entry) { return entry.Variant == variant; });
}

bool Supports(TStepVariant variant) { return EntryOf(variant).Supported(); }

TStepVariant ParseStepVariant(std::string_view name) {
  const std::string prefix = "SFERION_STEP=" + std::string(name) + ": ";
  for (const TStepVariantEntry& entry : Variants) {
    if (entry.Name != name) continue;
    if (!entry.Supported()) throw std::runtime_error(prefix + "this processor cannot run it; choose " + Choices(true));
    return entry.Variant;
  }
  for (const TAbsentVariant& absent : AbsentVariants)
    if (absent.Name == name)
      throw std::runtime_error(prefix + "this build has no " + std::string(absent.Title) + " step; choose " +
                               Choices(false));
  throw std::runtime_error(prefix + "not a step; choose " + Choices(false));
}

TStepVariant ChooseStepVariant(const char* forced) {
  if (forced && *forced) return ParseStepVariant(forced);
  return std::find_if(std::begin(Variants), std::end(Variants),
                      [](const TStepVariantEntry& entry) { return entry.Supported(); })
      ->Variant;
}

TStepVariant ChosenStepVariant() {
  static const TStepVariant chosen = ChooseStepVariant(std::getenv("SFERION_STEP"));
  return chosen;
}

}  // namespace sferion
