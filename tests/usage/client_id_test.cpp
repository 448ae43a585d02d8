/*
 * Tests UsageClientId against a file-backed Hive in a temporary folder. A stored value is kept
 * only when it is a string of the required length; anything else is replaced with a fresh
 * lower-case hex id, which is written back. A failing byte generator yields an id of decimal
 * digits ending in the process id, and a hive that cannot be written still yields an id. HexOf is
 * checked on its own for nibble order and letter case.
 */
#include "usage/client_id.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/registry/hive.h"
#include "support/temp_folder.h"

namespace {

using namespace Quarlo::Usage;
using Quarlo::Platform::Hive;
using Quarlo::Platform::HiveValue;

constexpr const char* kKey = "Software\\QuarloTest";

// Also true for empty text, so callers check the length separately.
bool IsLowerHex(const std::string& text) {
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string StoredId(Hive& hive) { return hive.Root().Open(kKey).value.GetString(kUsageIdValue).value; }

// Has the shape of the generator parameter and always reports failure, which forces the fallback
// path.
bool FailingFill(std::span<uint8_t>) { return false; }

TEST(HexOf, WritesTheHighNibbleFirstInLowerCase) {
  const std::array<uint8_t, 4> bytes = {0x01, 0xab, 0xf0, 0x7e};
  EXPECT_EQ(HexOf(bytes), "01abf07e");
}

TEST(UsageClientId, KeepsAStoredIdOfExactly32CharactersAndReplacesAnyOther) {
  // The kept case contains upper-case letters, so only a string's length decides whether it is
  // kept; a value of another type is replaced just like a string of the wrong length.
  const struct {
    const char* what;
    HiveValue stored;
    bool kept;
  } cases[] = {
      {"32 characters", std::string("0123456789abcdef0123456789ABCDEF"), true},
      {"31 characters", std::string(31, 'a'), false},
      {"33 characters", std::string(33, 'a'), false},
      {"empty", std::string(), false},
      {"a number", uint32_t{7}, false},
  };
  for (const auto& c : cases) {
    Quarlo::Test::TempFolder folder;
    Hive hive(folder.At("registry.txt"));
    ASSERT_EQ(hive.Root().Create(kKey).value.Set(kUsageIdValue, c.stored), Quarlo::Platform::HiveStatus::Ok);
    const std::string id = UsageClientId(hive, kKey);
    if (c.kept) {
      EXPECT_EQ(id, std::get<std::string>(c.stored)) << c.what;
    } else {
      EXPECT_EQ(id.size(), kClientIdLength) << c.what;
      EXPECT_TRUE(IsLowerHex(id)) << c.what << ": " << id;
    }
    // Another hive object reads the file afresh: what was used is what is stored.
    Hive reread(folder.At("registry.txt"));
    // A fresh Hive on the same file shows that the returned id was written to disk, both when it
    // was kept and when it was replaced.
    EXPECT_EQ(StoredId(reread), id) << c.what;
  }
}

TEST(UsageClientId, MakesAndStoresANewIdOnceAndKeepsItAfterwards) {
  Quarlo::Test::TempFolder folder;
  Hive hive(folder.At("registry.txt"));
  const std::string first = UsageClientId(hive, kKey);
  EXPECT_EQ(first.size(), kClientIdLength);
  EXPECT_TRUE(IsLowerHex(first));
  EXPECT_EQ(StoredId(hive), first);
  // A second call reads the stored id back instead of drawing a new one.
  EXPECT_EQ(UsageClientId(hive, kKey), first);

  Quarlo::Test::TempFolder other;
  Hive otherHive(other.At("registry.txt"));
  // A separate hive draws its own random id, so ids from two stores differ.
  EXPECT_NE(UsageClientId(otherHive, kKey), first);
}

TEST(UsageClientId, FallsBackToTimeAndProcessWhenTheGeneratorFails) {
  Quarlo::Test::TempFolder folder;
  Hive hive(folder.At("registry.txt"));
  const std::string id = UsageClientId(hive, kKey, FailingFill);
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
  // The fallback is all decimal digits ending in the process id; being shorter than
  // kClientIdLength, it is replaced on the next call under the same length rule as above.
  EXPECT_TRUE(id.ends_with(std::to_string(getpid()))) << id;
  EXPECT_EQ(StoredId(hive), id);
  // The stand-in is shorter than an id, so the next run draws a proper one.
  EXPECT_LT(id.size(), kClientIdLength);
  // Called without FailingFill, so the default generator is used.
  const std::string next = UsageClientId(hive, kKey);
  EXPECT_EQ(next.size(), kClientIdLength);
  EXPECT_TRUE(IsLowerHex(next));
}

TEST(UsageClientId, AnUnwritableHiveStillGivesAnId) {
  Quarlo::Test::TempFolder folder;
  // A file where the hive's folder would be: nothing can be created below it, not even by root.
  const std::string blocker = folder.AddFile("blocker");
  Hive hive(blocker + "/quarloview/registry.txt");
  const std::string id = UsageClientId(hive, kKey);
  EXPECT_EQ(id.size(), kClientIdLength);
  EXPECT_TRUE(IsLowerHex(id));
  // The id is still returned, but nothing was stored, so the key cannot be opened.
  EXPECT_FALSE(hive.Root().Open(kKey).Ok());
}

}  // namespace
