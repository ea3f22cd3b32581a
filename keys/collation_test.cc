#include "keys/collation.h"

#include <gtest/gtest.h>

#include <random>

namespace zestawnica {
namespace {

// The collation's order of a and b: below, at or above zero.
int Compare(std::string_view a, std::string_view b) { return SortKey(a).compare(SortKey(b)); }

TEST(CollationTest, OrdersThePolishWay) {
  // Each key orders strictly before the next.
  const std::string ascending[] = {
      "         2", "        11", "       100",  // blanks before digits: numeric order
      "   3", "  12",
      "l", "\xB3",   // l, then ł
      "\xB3z", "m",  // ł is a letter of its own, before m
      "o", "\xF3",   // o, then ó
      "s", "\x9C",   // s, then ś
  };
  for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_LT(Compare(ascending[i], ascending[i + 1]), 0)
        << "[" << ascending[i] << "] before [" << ascending[i + 1] << "]";
  }
}

TEST(CollationTest, EqualKeys) {
  const std::pair<std::string, std::string> equal[] = {
      {"znak", "ZNAK"},
      {"\xB3\xF3\x9C", "\xA3\xD3\x8C"},  // łóś = ŁÓŚ
      {"12", "12\x01"},                   // ignorable control byte
      {"12", "1\xAD" "2"},                // soft hyphen
      {"12", "12\x81"},                   // byte undefined in the code page
      {"Q...1", "q\x85" "1"},             // ellipsis = three full stops
  };
  for (const auto& [a, b] : equal) {
    EXPECT_EQ(Compare(a, b), 0) << "[" << a << "] = [" << b << "]";
    EXPECT_EQ(SortKey(a), SortKey(b));
  }
  const std::pair<std::string, std::string> different[] = {
      {"l", "\xB3"}, {"o", "\xF3"}, {"a\t", "a"}, {"12 ", "12"}, {"a\r", "a"},
  };
  for (const auto& [a, b] : different) {
    EXPECT_NE(Compare(a, b), 0) << "[" << a << "] != [" << b << "]";
  }
}

TEST(CollationTest, FastKeysArePrintableAsciiOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},          {" ~", true},         {"0123456789abcdefXYZ", true},
      {"a\tb", false},     {"abc\x7f", false},    {"0123456789abcdef\x1f", false},
      {"\xB3", false},     {"01234567\x85", false}, {std::string("ab\0", 3), false},
  };
  FastKey form;
  for (const auto& [key, fast] : cases) EXPECT_EQ(MakeFastKey(key, &form), fast) << "[" << key << "]";
}

// The keyed stores find printable ASCII keys by folding letter case instead
// of asking the collator; both must agree on every such pair.
TEST(CollationTest, FoldingAgreesWithTheCollatorOnPrintableAscii) {
  std::mt19937 random(12345);
  const std::string alphabet = " !\"#$%&'()*+,-./0123456789:;<=>?@AZaz[\\]^_`{|}~bBmM";
  auto random_key = [&] {
    std::string key(random() % 20, ' ');
    for (char& c : key) c = alphabet[random() % alphabet.size()];
    return key;
  };
  for (int i = 0; i < 40000; ++i) {
    const std::string a = random_key();
    std::string b = i % 2 ? random_key() : a;
    for (char& c : b) {
      if (i % 4 == 1 && random() % 2) c = static_cast<char>(std::toupper(c));
    }
    FastKey fast_a;
    FastKey fast_b;
    ASSERT_TRUE(MakeFastKey(a, &fast_a) && MakeFastKey(b, &fast_b));
    const bool equal = Compare(a, b) == 0;
    ASSERT_EQ(FoldedEqual(a, b), equal) << "[" << a << "] vs [" << b << "]";
    if (a.size() < 8) ASSERT_EQ(fast_a.first == fast_b.first && b.size() < 8, equal);
    if (equal) ASSERT_EQ(fast_a.hash, fast_b.hash);
  }
}

}  // namespace
}  // namespace zestawnica
