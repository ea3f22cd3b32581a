#include "keys/keyed_store.h"

#include <gtest/gtest.h>

#include "text/error.h"
#include "text/padded_view.h"

namespace zestawnica {
namespace {

std::vector<std::string> KeysInOrder(const KeyedStore<int>& list) {
  std::vector<std::string> keys;
  list.ForEachInOrder([&](std::string_view key, const int&) { keys.emplace_back(key); });
  return keys;
}

std::vector<int> ObjectsInOrder(const KeyedStore<int>& list) {
  std::vector<int> objects;
  list.ForEachInOrder([&](std::string_view, const int& object) { objects.push_back(object); });
  return objects;
}

TEST(KeyedStoreTest, AddFindAndReplace) {
  KeyedStore<int> list;
  EXPECT_TRUE(list.Add("znak", 1));
  EXPECT_FALSE(list.Add("ZNAK", 2));  // the same key: the object is replaced
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(KeysInOrder(list), std::vector<std::string>{"znak"});  // the entry keeps its first key text
  EXPECT_EQ(*list.Find("Znak"), 2);
  EXPECT_EQ(list.Find("znaki"), nullptr);
  EXPECT_EQ(list.Find("zna"), nullptr);
}

TEST(KeyedStoreTest, PositionsFollowKeyOrderAndObjectsStayWithKeys) {
  KeyedStore<int> list;
  const char* keys[] = {"  12", "   3", "\xB3" "a", "la", "ma", "    ", "1234"};
  for (int i = 0; i < 7; ++i) list.Add(keys[i], i);
  EXPECT_EQ(KeysInOrder(list),
            (std::vector<std::string>{"    ", "   3", "  12", "1234", "la", "\xB3" "a", "ma"}));
  EXPECT_EQ(ObjectsInOrder(list), (std::vector<int>{5, 1, 0, 6, 3, 2, 4}));
  list.Add("   1", 7);  // inserted at its place; positions shift
  EXPECT_EQ(KeysInOrder(list)[1], "   1");
  EXPECT_EQ(ObjectsInOrder(list), (std::vector<int>{5, 7, 1, 0, 6, 3, 2, 4}));
}

TEST(KeyIndexTest, PositionOutsideIsAnError) {
  KeyIndex index;
  bool added;
  index.Insert("a", &added);
  for (int64_t position : {-1, 1, 5}) {
    try {
      index.AtPosition(position);
      ADD_FAILURE() << position;
    } catch (const IndexError& error) {
      EXPECT_EQ(std::string(error.what()),
                "List index out of bounds (" + std::to_string(position) + ")");
    }
  }
}

// Printable ASCII keys take a fast path; a key with other bytes must still
// meet the ASCII key that the collator calls equal, whichever came first.
TEST(KeyedStoreTest, FastAndCollatedKeysMeet) {
  struct Case {
    std::string first;
    std::string second;
  };
  const Case cases[] = {
      {"12", "12\x01"}, {"12\x01", "12"}, {"Q...1", "q\x85" "1"}, {"q\x85" "1", "Q...1"},
      {"ab", "A\xAD" "B"}, {"\xA3\xD3", "\xB3\xF3"},
  };
  for (const Case& c : cases) {
    KeyedStore<int> list;
    for (int i = 0; i < 100; ++i) list.Add("key" + std::to_string(i), i);
    list.Add(c.first, -1);
    EXPECT_FALSE(list.Add(c.second, -2)) << "[" << c.first << "] then [" << c.second << "]";
    EXPECT_EQ(list.Count(), 101);
    ASSERT_NE(list.Find(c.first), nullptr);
    EXPECT_EQ(*list.Find(c.first), -2);
    // Other keys are still found, by both paths.
    EXPECT_EQ(*list.Find("KEY42"), 42);
    EXPECT_EQ(list.Find("key42\x01") != nullptr, true);
    EXPECT_EQ(list.Find("key100"), nullptr);
  }
}

// Plain numbers take a way of their own; every key stays itself.
TEST(KeyedStoreTest, NumbersAndLookalikes) {
  KeyedStore<int> list;
  const std::string keys[] = {"0", "12", "012", "12 ", " 12", "1a", "4194303", "4194304",
                              "9999999", "12345678", "00", "A12", "134217727", "134217728", "123456789"};
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) EXPECT_TRUE(list.Add(keys[i], i)) << keys[i];
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
    ASSERT_NE(list.Find(keys[i]), nullptr) << keys[i];
    EXPECT_EQ(*list.Find(keys[i]), i) << keys[i];
  }
  // The same keys as views into longer lines, whose bytes behind the key
  // are read but must not count: digits, a blank, bytes above 127.
  KeyedStore<int> from_lines;
  for (const std::string behind : {"0123456789", " 5 5", "\xFF\x80\x30\x30\x30\x30\x30\x30"}) {
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
      const std::string line = keys[i] + behind + std::string(PaddedView::kPadding, '\0');
      const PaddedView key =
          PaddedView::FollowedBy<PaddedView::kPadding>(std::string_view(line).substr(0, keys[i].size()));
      bool added;
      EXPECT_EQ(list.FindOrAdd(key, &added), i) << keys[i];
      EXPECT_FALSE(added) << keys[i];
      from_lines.FindOrAdd(key, &added) = i;
      EXPECT_EQ(added, behind == "0123456789") << keys[i];
    }
  }
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
    EXPECT_EQ(*from_lines.Find(keys[i]), i) << keys[i];
  }
  EXPECT_EQ(*list.Find("1A"), 5);
  EXPECT_EQ(*list.Find("a12"), 11);
  EXPECT_EQ(list.Find("13"), nullptr);
  EXPECT_EQ(list.Find("4194305"), nullptr);
  // Order by the collation, not by value: the blank first.
  const std::vector<std::string> in_order = KeysInOrder(list);
  EXPECT_EQ(std::vector<std::string>(in_order.begin(), in_order.begin() + 3),
            (std::vector<std::string>{" 12", "0", "00"}));
}

TEST(KeyedStoreTest, ManyKeys) {
  KeyedStore<int> list;
  for (int i = 0; i < 100000; ++i) list.Add(std::to_string(i), i);
  for (int i = 0; i < 100000; i += 997) ASSERT_EQ(*list.Find(std::to_string(i)), i);
  EXPECT_EQ(list.Count(), 100000);
}

}  // namespace
}  // namespace zestawnica
