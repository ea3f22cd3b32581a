// Measures making sort keys: from the collation table (SortKey) against
// ICU's collator for "pl" at secondary strength, which the table was made
// from, over the same keys: code page 1250 texts of 4 to 24 bytes, Polish
// letters among them, as district names and codes are. Prints nanoseconds
// per key, the best of 5 rounds.
//
//   sort_key_speed [KEYS]
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "keys/collation.h"
#include "text/cp1250.h"

namespace {

// ICU's sort key, made as the program made it before it had the table: the
// text converted to UTF-16 by a table of the code page, then the collator.
size_t IcuSortKey(const UCollator* collator, const char16_t* to_utf16, std::string_view key, std::u16string& text,
                  std::string& sort_key) {
  text.resize(key.size());
  for (size_t i = 0; i < key.size(); ++i) text[i] = to_utf16[static_cast<unsigned char>(key[i])];
  sort_key.resize(2 * key.size() + 16);
  for (;;) {
    const int32_t length =
        ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()),
                        reinterpret_cast<uint8_t*>(sort_key.data()), static_cast<int32_t>(sort_key.size()));
    if (static_cast<size_t>(length) <= sort_key.size()) return length;
    sort_key.resize(length);
  }
}

template <typename F>
double BestNanosecondsPerKey(const std::vector<std::string>& keys, F make) {
  double best = 1e30;
  size_t sink = 0;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) sink += make(key);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / keys.size());
  }
  if (sink == 0) std::puts("");  // keeps the work from being optimised away
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  const std::string letters = "abcdefghijklmnoprstuwyzABCDEFGHIJKLMNOPRSTUWYZ0123456789 -./";
  const std::string polish = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
  std::mt19937 random(1);
  std::vector<std::string> keys(count);
  for (std::string& key : keys) {
    key.resize(4 + random() % 21);
    for (char& c : key) c = random() % 5 ? letters[random() % letters.size()] : polish[random() % polish.size()];
  }

  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open("pl", &status);
  if (U_FAILURE(status)) return 1;
  ucol_setStrength(collator, UCOL_SECONDARY);
  char16_t to_utf16[256];
  for (int byte = 0; byte < 256; ++byte) {
    to_utf16[byte] = icu::UnicodeString::fromUTF8(zestawnica::Cp1250ToUtf8(std::string(1, static_cast<char>(byte))))[0];
  }
  std::u16string text;
  std::string sort_key;
  const double icu = BestNanosecondsPerKey(keys, [&](const std::string& key) {
    return IcuSortKey(collator, to_utf16, key, text, sort_key);
  });
  const double table = BestNanosecondsPerKey(keys, [](const std::string& key) {
    return zestawnica::SortKey(key).size();
  });
  ucol_close(collator);
  std::printf("%zu keys of 4 to 24 bytes: table %.1f ns per key, ICU %.1f ns per key (%.2f x)\n", count, table, icu,
              icu / table);
  return 0;
}
