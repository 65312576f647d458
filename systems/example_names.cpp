/*
 * Turns a Russian name from a shipped example into its name in another language. It checks the
 * name against each generator's Russian names in turn and takes the entry at the same place in
 * that generator's list in the target language. Names that match nothing pass through unchanged.
 * NameExampleBodies applies this to each record, decoding and re-encoding the stored name.
 */
#include "systems/example_names.h"

#include <charconv>

#include "model/body_name.h"
#include "systems/binary_star.h"
#include "systems/plummer_cluster.h"
#include "systems/solar_system.h"

namespace sferion {

std::string ExampleBodyName(const std::string& name, TNameLanguage language) {
  if (language == TNameLanguage::Russian) return name;
  // SolarSystemNames keeps one order in every language, so index k in Russian is the same body at
  // index k in English.
  const std::vector<std::string> russian = SolarSystemNames(TNameLanguage::Russian);
  for (std::size_t k = 0; k < russian.size(); ++k)
    if (name == russian[k]) return SolarSystemNames(language)[k];
  for (int star = 0; star < 2; ++star)
    if (name == BinaryStarName(star, TNameLanguage::Russian)) return BinaryStarName(star, language);
  // The figure-eight's three stars, by their places in it.
  static constexpr const char* Figure[][2] = {{"Первая", "First"}, {"Вторая", "Second"}, {"Третья", "Third"}};
  for (const auto& [inRussian, inEnglish] : Figure)
    if (name == inRussian) return inEnglish;
  // A star of the cluster, by its number.
  const std::size_t space = name.rfind(' ');
  int number = 0;
  // A number is accepted only if it fills the rest of the name and rebuilds exactly the same
  // Russian name. "Звезда 07" parses as 7, but ClusterStarName gives "Звезда 7", so it stays
  // unchanged.
  if (space != std::string::npos &&
      std::from_chars(name.data() + space + 1, name.data() + name.size(), number).ptr == name.data() + name.size() &&
      ClusterStarName(number, TNameLanguage::Russian) == name)
    return ClusterStarName(number, language);
  return name;
}

void NameExampleBodies(TAstrels& bodies, TNameLanguage language) {
  for (TAstrel& body : bodies) body.Name = EncodeName(ExampleBodyName(DecodeName(body.Name), language));
}

}  // namespace sferion
