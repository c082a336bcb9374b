// --autoplay takes an optional route, given only after '='.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "pilot/auto_pilot.h"

namespace app {
namespace {

// Runs the command-line parser on in-memory argument lists and checks both outcomes, a variant
// holding Options or the std::string of a refusal. Each table row goes through Parse, which puts a
// program name in front and then collects pointers into its own by-value copy. The insert has to
// come first, since it moves the strings the pointers refer to.
ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "game");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

struct RouteCase {
  std::vector<std::string> args;
  const char* route;  // null: refused
};

TEST(AutoplayOptionsTest, ARouteIsForcedOnlyByName) {
  const RouteCase cases[] = {
      {{"--autoplay"}, ""},
      {{"--autoplay=tower"}, "tower"},
      {{"--autoplay=bridge"}, "bridge"},
      {{"--autoplay=ladder"}, nullptr},
      {{"--autoplay="}, nullptr},
      // A separate word is the next flag's business, never the route.
      {{"--autoplay", "tower"}, nullptr},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ParseResult result = Parse(c.args);
    if (!c.route) {
      EXPECT_TRUE(std::holds_alternative<std::string>(result));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<Options>(result)) << std::get<std::string>(result);
    const Options& options = std::get<Options>(result);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.autoplayRoute, c.route);
    // A route the parser lets through must also be one the pilot knows, the empty one included.
    EXPECT_TRUE(game::AutoPilot::ParseRoute(options.autoplayRoute).has_value());
  }
}

}  // namespace
}  // namespace app
