/*
 * Checks how the command line becomes start options, with a request for help taking precedence
 * over an argument that is refused otherwise.
 */
#include <gtest/gtest.h>

#include "desktop/app/application.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(StartOptions, HelpListsEveryOptionInsteadOfRefusingIt) {
  for (const QString& asked : {u"--help"_s, u"-h"_s}) {
    // The unknown argument follows the request for help and still must not fail the parse; without
    // such a request, the same argument is an error below.
    const auto options = StartOptions::parse({u"kelvaro"_s, u"--size"_s, u"800x600"_s, asked, u"--nonsense"_s});
    ASSERT_TRUE(options.has_value()) << asked.toStdString();
    EXPECT_TRUE(options->help);
  }
  const QString usage = StartOptions::usage();
  for (const char* option :
       {"--data-folder", "--credentials", "--server", "--size", "--language", "--quit-when-ready", "--help"}) {
    EXPECT_TRUE(usage.contains(QLatin1StringView(option))) << option;
  }

  const auto unknown = StartOptions::parse({u"kelvaro"_s, u"--nonsense"_s});
  ASSERT_FALSE(unknown.has_value());
  EXPECT_EQ(unknown.error().message, u"Unknown argument: --nonsense"_s);
  EXPECT_FALSE(StartOptions::parse({u"kelvaro"_s})->help);
}

}  // namespace
}  // namespace kelvaro
