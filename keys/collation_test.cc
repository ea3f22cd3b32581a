#include "keys/collation.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "text/cp1250.h"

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

// ICU's own sort key of a code page 1250 key, from the collator that the
// table was made from.
class IcuCollator {
 public:
  IcuCollator() {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(ucol_open("pl", &status));
    EXPECT_TRUE(U_SUCCESS(status));
    ucol_setStrength(collator_.get(), UCOL_SECONDARY);
  }

  std::string SortKey(std::string_view key) const {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(Cp1250ToUtf8(key));
    std::string sort_key(4 * text.length() + 16, '\0');
    const int32_t length =
        ucol_getSortKey(collator_.get(), text.getBuffer(), text.length(),
                        reinterpret_cast<uint8_t*>(sort_key.data()), static_cast<int32_t>(sort_key.size()));
    EXPECT_LE(static_cast<size_t>(length), sort_key.size());
    sort_key.resize(length);
    return sort_key;
  }

 private:
  std::unique_ptr<UCollator, void (*)(UCollator*)> collator_{nullptr, ucol_close};
};

std::string Hex(std::string_view key) {
  std::string hex;
  char byte[4];
  for (const unsigned char c : key) {
    std::snprintf(byte, sizeof byte, "%02X ", c);
    hex += byte;
  }
  return "[ " + hex + "]";
}

// Sorts keys by ICU's sort keys and checks that the table's sort keys rise
// along the same order, equal exactly where ICU's are: then both order and
// both equal every pair of keys alike.
void ExpectSameOrderAsIcu(const std::vector<std::string>& keys) {
  const IcuCollator icu;
  std::vector<std::string> icu_keys;
  std::vector<std::string> table_keys;
  for (const std::string& key : keys) {
    icu_keys.push_back(icu.SortKey(key));
    table_keys.push_back(SortKey(key));
  }
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = icu_keys[a].compare(icu_keys[b]);
    return c != 0 ? c < 0 : keys[a] < keys[b];
  });
  auto sign = [](int c) { return (c > 0) - (c < 0); };
  size_t equal_pairs = 0;
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    const size_t a = order[i];
    const size_t b = order[i + 1];
    const int by_icu = sign(icu_keys[a].compare(icu_keys[b]));
    ASSERT_EQ(sign(table_keys[a].compare(table_keys[b])), by_icu)
        << Hex(keys[a]) << " vs " << Hex(keys[b]) << " (ICU: " << by_icu << ")";
    equal_pairs += by_icu == 0;
  }
  // The keys must put equality to the test, not only order.
  EXPECT_GT(equal_pairs, keys.size() / 100);
}

// Bytes where the collator does more than weigh one letter: ignorable
// bytes, expansions (ellipsis, ß, ™, accented letters), the contraction
// of L and the middle dot, Polish letters, blanks and control bytes that
// weigh.
const std::string kTrickyBytes =
    "\x01\x81\xAD\x7F\t\r -.\x85" "01" "aA\xB9\xA5\xE1" "e\xEA\xE9" "lL\xB3\xA3\xB7\xBE\xE5"
    "o\xF3\xF6" "sS\x9C\xDF" "tm\x99" "d\xF0\xEF" "z\x9F\xBF\xB4\xA2\x89";

TEST(CollationTest, SameAsIcuOnEveryKeyOfOneOrTwoBytes) {
  std::vector<std::string> keys = {""};
  for (int a = 0; a < 256; ++a) {
    keys.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 256; ++b) keys.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  ExpectSameOrderAsIcu(keys);
}

TEST(CollationTest, SameAsIcuOnEveryKeyOfThreeTrickyBytes) {
  std::vector<std::string> keys;
  for (const char a : kTrickyBytes) {
    for (const char b : kTrickyBytes) {
      for (const char c : kTrickyBytes) keys.push_back({a, b, c});
    }
  }
  ExpectSameOrderAsIcu(keys);
}

TEST(CollationTest, SameAsIcuOnRandomKeys) {
  std::mt19937 random(20261216);
  std::vector<std::string> keys;
  for (int i = 0; i < 300000; ++i) {
    std::string key;
    if (i % 2 == 0) {
      // Half the bytes from the tricky ones.
      key.resize(random() % 21);
      for (char& c : key) {
        c = random() % 2 ? static_cast<char>(random() % 256) : kTrickyBytes[random() % kTrickyBytes.size()];
      }
    } else {
      // The key before with some bytes changed or put in, so that many keys
      // meet their equals and near equals.
      for (const char c : keys.back()) {
        if (random() % 8 == 0) key += kTrickyBytes[random() % kTrickyBytes.size()];
        key += random() % 8 == 0 ? static_cast<char>(static_cast<unsigned char>(c) ^ 0x20) : c;
      }
    }
    keys.push_back(std::move(key));
  }
  ExpectSameOrderAsIcu(keys);
}

}  // namespace
}  // namespace zestawnica
