#include "platform/base/interned_name.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// An id names its string for the whole run, however many names are interned after it.
TEST(InternedNameTest, EqualNamesShareAnIdThatKeepsNamingItsName) {
  const InternedName first = InternedName::Of("_Color");
  const std::string_view seen = first.name();
  for (int i = 0; i < 5000; ++i) InternedName::Of("later name " + std::to_string(i));
  EXPECT_EQ(InternedName::Of(std::string("_Col") + "or"), first);
  EXPECT_FALSE(InternedName::Of("_color") == first);
  EXPECT_EQ(first.name(), "_Color");
  EXPECT_EQ(seen, "_Color");
  EXPECT_EQ(InternedName::Of("").name(), "");
}

}  // namespace
}  // namespace engine
