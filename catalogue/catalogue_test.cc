/*
 * Checks that name lookup minds letter case and prefers the first duplicate, and that one tick
 * suffices.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

TEST(CatalogueTest, FindsNamesExactly) {
  Catalogue catalogue;
  catalogue.Append("ZNAK");
  catalogue.Append("znak");
  catalogue.Append("ZNAK");
  EXPECT_EQ(catalogue.FindName("ZNAK"), 0);
  EXPECT_EQ(catalogue.FindName("znak"), 1);
  EXPECT_EQ(catalogue.FindName("Znak"), -1);
  EXPECT_FALSE(catalogue.AnyTicked());
  // The last entry, so AnyTicked must look past two unticked ones.
  catalogue.entry(2).ticked = true;
  EXPECT_TRUE(catalogue.AnyTicked());
}

}  // namespace
}  // namespace zestawnica
