#include "platform/c_numeric_locale.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <string>
#include <thread>

#include "test_support.h"

namespace zestawnica {
namespace {

// On a desktop whose numbers take a decimal comma, the calling thread
// writes a decimal point while the switch lives and the comma after; its
// texts stay the desktop's, and other threads keep the comma meanwhile.
TEST(CNumericLocaleTest, PointOnTheCallingThreadOnly) {
  const testing::PolishLocale polish;
  if (!polish.set()) GTEST_SKIP() << testing::kNoPolishLocale;
  ASSERT_EQ(testing::PrintfNumber(0.5), "0,5");
  {
    const CNumericLocale numbers;
    EXPECT_EQ(testing::PrintfNumber(0.5), "0.5");
    EXPECT_STREQ(::nl_langinfo(CODESET), "UTF-8");
    std::string elsewhere;
    std::thread([&] { elsewhere = testing::PrintfNumber(0.5); }).join();
    EXPECT_EQ(elsewhere, "0,5");
  }
  EXPECT_EQ(testing::PrintfNumber(0.5), "0,5");
  EXPECT_EQ(::uselocale(static_cast<locale_t>(0)), LC_GLOBAL_LOCALE);
}

// A thread with a locale of its own has that one back.
TEST(CNumericLocaleTest, ThreadsOwnLocaleComesBack) {
  const testing::PolishLocale polish;
  if (!polish.set()) GTEST_SKIP() << testing::kNoPolishLocale;
  const locale_t own = ::newlocale(LC_ALL_MASK, "pl_PL.UTF-8", static_cast<locale_t>(0));
  ASSERT_NE(own, static_cast<locale_t>(0));
  ::uselocale(own);
  {
    const CNumericLocale numbers;
    EXPECT_EQ(testing::PrintfNumber(1.25), "1.25");
  }
  EXPECT_EQ(::uselocale(static_cast<locale_t>(0)), own);
  EXPECT_EQ(testing::PrintfNumber(1.25), "1,25");
  ::uselocale(LC_GLOBAL_LOCALE);
  ::freelocale(own);
}

}  // namespace
}  // namespace zestawnica
