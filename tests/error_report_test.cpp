/*
 * Checks that ErrorReportText closes a message with a full stop, except after certain punctuation,
 * and leaves an empty message empty.
 */
#include "app/error_report.h"

#include <gtest/gtest.h>

using namespace sferion;

namespace {

TEST(ErrorReportText, AFullStopAfterACharacterBeyondTheStop) {
  // The cases mark the boundary: messages ending in '!' or ',' get no stop, while those ending in
  // '/' or a digit do.
  const std::pair<const char*, const char*> cases[] = {
      {"'' is not a valid floating point value", "'' is not a valid floating point value."},
      {"Read beyond end of file", "Read beyond end of file."},
      {"I/O error 28", "I/O error 28."},  // digits come after "." in the table
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"ends in a comma,", "ends in a comma,"},
      {"Invalid file name - /tmp/x/", "Invalid file name - /tmp/x/."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases)
    EXPECT_EQ(QString::fromUtf8(shown), ErrorReportText(QString::fromUtf8(message))) << message;
}

}  // namespace
