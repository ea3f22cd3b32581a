// Writes keys/collation_table.inc: the collation elements of every byte of
// code page 1250 under ICU's collator for Polish ("pl") at secondary
// strength, and of the pairs of bytes that ICU reads as one (contractions),
// so that sort keys are made without ICU. Each element's primary and
// secondary weight is written as its rank among the weights that occur,
// from 2 up: ranks order as the weights do and fit a byte.
//
//   make_collation_table OUTPUT
#include <unicode/coleitr.h>
#include <unicode/tblcoll.h>
#include <unicode/ucnv.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Element {
  uint32_t primary;    // 0 when the element weighs at the secondary level only
  uint16_t secondary;  // 0 when it weighs at the primary level only
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "make_collation_table: %s\n", what);
  std::exit(1);
}

// The UTF-16 code unit of every byte, as ICU's converter maps it.
std::vector<char16_t> Cp1250ToUtf16() {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-1250", &status);
  if (U_FAILURE(status)) Fail("no windows-1250 converter");
  std::vector<char16_t> table(256);
  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    UChar out[4];
    status = U_ZERO_ERROR;
    if (ucnv_toUChars(converter, out, 4, &in, 1, &status) != 1 || U_FAILURE(status)) Fail("a byte maps to no one unit");
    table[byte] = out[0];
  }
  ucnv_close(converter);
  return table;
}

// The elements of text that weigh at the primary or secondary level. The
// iterator hands each 64-bit element out as two 32-bit halves where it does
// not fit one: the second (a continuation, marked by the two top bits of its
// low byte) holds the low 16 bits of the primary and the low 8 bits of the
// secondary.
std::vector<Element> Elements(icu::RuleBasedCollator& collator, const icu::UnicodeString& text) {
  std::unique_ptr<icu::CollationElementIterator> iterator(collator.createCollationElementIterator(text));
  std::vector<Element> all;
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order = iterator->next(status);
    if (U_FAILURE(status)) Fail("the element iterator failed");
    if (order == icu::CollationElementIterator::NULLORDER) break;
    const uint32_t half = static_cast<uint32_t>(order);
    if ((half & 0xC0) == 0xC0) {
      if (all.empty()) Fail("a continuation without an element");
      all.back().primary |= half >> 16;
      all.back().secondary |= (half >> 8) & 0xFF;
    } else {
      all.push_back(Element{half & 0xFFFF0000u, static_cast<uint16_t>(half & 0xFF00)});
    }
  }
  std::vector<Element> weighing;
  for (const Element& element : all) {
    if (element.primary != 0 || element.secondary != 0) weighing.push_back(element);
  }
  return weighing;
}

bool operator==(const Element& a, const Element& b) {
  return a.primary == b.primary && a.secondary == b.secondary;
}

// Each weight that occurs, numbered in ascending order from 2: 0 never
// stands in a sort key and 1 ends the primary part.
template <typename Weight>
std::map<Weight, int> Ranks(const std::vector<Weight>& weights) {
  std::map<Weight, int> ranks;
  for (const Weight weight : weights) ranks.emplace(weight, 0);
  int next = 2;
  for (auto& [weight, rank] : ranks) rank = next++;
  if (next > 256) Fail("more weights than a byte holds");
  return ranks;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: make_collation_table OUTPUT");
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> opened(icu::Collator::createInstance(icu::Locale("pl"), status));
  auto* collator = dynamic_cast<icu::RuleBasedCollator*>(opened.get());
  if (U_FAILURE(status) || collator == nullptr) Fail("no collator for pl");
  collator->setStrength(icu::Collator::SECONDARY);

  const std::vector<char16_t> utf16 = Cp1250ToUtf16();
  std::vector<std::vector<Element>> of_byte(256);
  for (int byte = 0; byte < 256; ++byte) of_byte[byte] = Elements(*collator, icu::UnicodeString(utf16[byte]));

  // A pair is a contraction where its elements are not those of its bytes.
  struct Contraction {
    int first, second;
    std::vector<Element> elements;
  };
  std::vector<Contraction> contractions;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      icu::UnicodeString pair(utf16[first]);
      pair.append(utf16[second]);
      std::vector<Element> elements = Elements(*collator, pair);
      std::vector<Element> apart = of_byte[first];
      apart.insert(apart.end(), of_byte[second].begin(), of_byte[second].end());
      if (elements != apart) contractions.push_back(Contraction{first, second, std::move(elements)});
    }
  }

  std::vector<uint32_t> primaries;
  std::vector<uint16_t> secondaries;
  size_t most = 0;
  auto note = [&](const std::vector<Element>& elements) {
    size_t primary_count = 0;
    size_t secondary_count = 0;
    for (const Element& element : elements) {
      if (element.primary != 0) primaries.push_back(element.primary), ++primary_count;
      if (element.secondary != 0) secondaries.push_back(element.secondary), ++secondary_count;
    }
    most = std::max({most, primary_count, secondary_count});
  };
  for (const auto& elements : of_byte) note(elements);
  for (const Contraction& contraction : contractions) note(contraction.elements);
  const std::map<uint32_t, int> primary_rank = Ranks(primaries);
  const std::map<uint16_t, int> secondary_rank = Ranks(secondaries);

  // Sort keys leave out a secondary part of common weights only, which
  // orders before every other of as many primaries: that holds while the
  // common weight is the lowest and only elements with a primary have it.
  const uint16_t kIcuCommonSecondary = 0x0500;
  if (secondary_rank.begin()->first != kIcuCommonSecondary) Fail("the common secondary weight is not the lowest");
  auto check_common = [&](const std::vector<Element>& elements) {
    for (const Element& element : elements) {
      if (element.primary == 0 && element.secondary == kIcuCommonSecondary) Fail("a common secondary alone");
    }
  };
  for (const auto& elements : of_byte) check_common(elements);
  for (const Contraction& contraction : contractions) check_common(contraction.elements);

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) Fail("cannot write the output");
  auto weights = [&](const std::vector<Element>& elements) {
    std::string primary_part;
    std::string secondary_part;
    int primary_count = 0;
    int secondary_count = 0;
    for (const Element& element : elements) {
      if (element.primary != 0) {
        primary_part += (primary_count++ ? ", " : "") + std::to_string(primary_rank.at(element.primary));
      }
      if (element.secondary != 0) {
        secondary_part += (secondary_count++ ? ", " : "") + std::to_string(secondary_rank.at(element.secondary));
      }
    }
    return std::to_string(primary_count) + ", {" + primary_part + "}, " + std::to_string(secondary_count) + ", {" +
           secondary_part + "}";
  };
  std::fprintf(out,
               "// Generated by keys/make_collation_table from ICU %s (collator \"pl\",\n"
               "// secondary strength); do not edit. Rebuilt by the target\n"
               "// collation_tables of a build with tests.\n"
               "//\n"
               "// The collation elements of the bytes of code page 1250, each weight as\n"
               "// its rank among the weights that occur (from 2 up, in the weights'\n"
               "// order): %zu primary and %zu secondary weights.\n\n",
               U_ICU_VERSION, primary_rank.size(), secondary_rank.size());
  std::fprintf(out,
               "// The most weights of one level that one byte or contraction has.\n"
               "constexpr int kMostWeights = %zu;\n\n"
               "// The common secondary weight: the lowest, and only elements with a\n"
               "// primary weight have it.\n"
               "constexpr uint8_t kCommonSecondary = %d;\n\n"
               "struct CollationElements {\n"
               "  uint8_t primary_count;\n"
               "  uint8_t primaries[kMostWeights];\n"
               "  uint8_t secondary_count;\n"
               "  uint8_t secondaries[kMostWeights];\n"
               "};\n\n",
               most, secondary_rank.at(kIcuCommonSecondary));
  std::vector<bool> starts(256);
  for (const Contraction& contraction : contractions) starts[contraction.first] = true;
  std::fprintf(out,
               "// Whether a byte may be the first of a contraction.\n"
               "constexpr bool kStartsContraction[256] = {\n");
  for (int byte = 0; byte < 256; byte += 16) {
    std::fprintf(out, "   ");
    for (int k = byte; k < byte + 16; ++k) std::fprintf(out, " %d,", starts[k] ? 1 : 0);
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "};\n\n");
  std::fprintf(out, "constexpr CollationElements kByteElements[256] = {\n");
  for (int byte = 0; byte < 256; ++byte) {
    std::fprintf(out, "    {%s},  // 0x%02X U+%04X\n", weights(of_byte[byte]).c_str(), byte, utf16[byte]);
  }
  std::fprintf(out, "};\n\n");
  std::fprintf(out,
               "// Pairs of bytes that weigh as one, in place of their bytes' elements.\n"
               "struct Contraction {\n"
               "  unsigned char first;\n"
               "  unsigned char second;\n"
               "  CollationElements elements;\n"
               "};\n\n"
               "constexpr Contraction kContractions[] = {\n");
  for (const Contraction& contraction : contractions) {
    std::fprintf(out, "    {0x%02X, 0x%02X, {%s}},  // U+%04X U+%04X\n", contraction.first, contraction.second,
                 weights(contraction.elements).c_str(), utf16[contraction.first], utf16[contraction.second]);
  }
  std::fprintf(out, "};\n");
  if (std::fclose(out) != 0) Fail("cannot write the output");
  return 0;
}
