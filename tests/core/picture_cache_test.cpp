/*
 * Exercises PictureCache, which decodes the pictures and thumbnails of a list on background
 * threads into two lanes, each with its own byte budget and count cap. A scripted decode function
 * stands in for real decoding. It logs every call, fails or throws per attempt, and can hold a
 * decode until it is released or cancelled, so a test can change the wanted set, list or options
 * while a decode runs. A counting notifier lets the test thread wait until results are stored. The
 * tests then check TakeFinished, Get, GetThumbnail and Usage.
 */
#include "core/pictures/picture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "support/gif_builder.h"
#include "support/temp_folder.h"

namespace {

using namespace Quarlo::View;
using namespace std::chrono_literals;

// One mebibyte (1 << 20 bytes), for budgets that must match the cache's memory tiers; elsewhere
// costs are plain small numbers.
constexpr uint64_t kMiB = 1ull << 20;
// Upper bound for every wait on another thread; a wait that runs out returns false, so the ASSERT
// fails instead of hanging the test.
constexpr auto kPatience = 10s;

// A decode step that follows a script per key: what each attempt costs or fails with, and whether
// it holds until released (or cancelled), so that tests can act while a decode is running.
class ScriptedDecode {
 public:
  struct Script {
    // Cost reported with the result; lane usage adds these up, so three default pictures make 300
    // used bytes.
    uint64_t cost = 100;
    std::vector<LoadError> errors = {};  // per attempt; the last one repeats; none: success
    // Blocks the decode until Release is called or the cache raises the cancel flag.
    bool hold = false;
    bool throwOnFirstAttempt = false;  // as an allocation failure escaping the decode would
    bool previewHolds = true;          // with hold: preview decodes hold too
    bool previewReduces = true;        // a preview decode gives a preview (else the whole picture)
  };

  // Scripts are looked up by the key the decode derives from the item; a key without a script gets
  // the default Script: cost 100, success, no hold.
  void Set(const std::string& key, Script script) {
    std::lock_guard lock(mutex_);
    scripts_[key] = std::move(script);
  }

  // Adapts the script to the cache's DecodeFunction signature and ignores the archive reader. The
  // lambda captures this, so the ScriptedDecode must outlive the cache; every test declares it
  // before the cache, so it is destroyed later.
  DecodeFunction Function() {
    return [this](const PictureItem& item, ArchiveReader*, const DecodeOptions& options, bool thumbnail) {
      return Decode(item, options, thumbnail);
    };
  }

  // Waits until a held decode has started.
  bool WaitHeld() {
    // Returns false when no decode started holding within kPatience.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return holding_; });
  }
  // released_ is never reset, so after this call every later held decode passes straight through;
  // tests rely on that before wanting a held key again.
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  // A copy of the log, in call order; each entry is the key plus " thumbnail" and/or " preview".
  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Counts every call for the key, with preview and thumbnail decodes included, since all of them
  // share attempts_.
  int Attempts(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = attempts_.find(key);
    return found == attempts_.end() ? 0 : found->second;
  }
  bool SawCancel() const {
    std::lock_guard lock(mutex_);
    return sawCancel_;
  }
  bool SawThumbnailBox() const {
    std::lock_guard lock(mutex_);
    return sawThumbnail_;
  }
  // Full decodes that were handed the preview stored for their picture.
  int FullDecodesGivenTheirPreview() const {
    std::lock_guard lock(mutex_);
    return givenPreview_;
  }
  // The box of the last preview decode, halved where it was a first look.
  std::pair<int32_t, int32_t> PreviewBoxSeen() const {
    std::lock_guard lock(mutex_);
    return previewBox_;
  }

 private:
  // Runs on the cache's worker threads, so all state is under mutex_; the lock is held for the
  // whole call except inside wait_for, which releases it so that Release and the accessors can get
  // in.
  PicturePtr Decode(const PictureItem& item, const DecodeOptions& options, bool thumbnail) {
    std::unique_lock lock(mutex_);
    const std::string& key = KeyOf(item);
    calls_.push_back(key + (thumbnail ? " thumbnail" : "") + (options.preview ? " preview" : ""));
    sawThumbnail_ = sawThumbnail_ || thumbnail;
    // The first-look preview box is halved. With a 1100 x 760 box and firstLook set, the recorded
    // box is 550 x 380; without firstLook it stays 1100 x 760.
    const int32_t share = options.firstLook ? 2 : 1;
    if (options.preview) previewBox_ = {options.maxWidth / share, options.maxHeight / share};
    // Counts calls whose shownPreview is a stored preview of this same key.
    if (options.shownPreview && options.shownPreview->preview && options.shownPreview->key == key)
      ++givenPreview_;
    // Zero-based number of this call for the key; the post-increment gives the next call one more.
    int attempt = attempts_[key]++;
    // Copied so the script stays intact while the lock is released during the hold; operator[]
    // hands an unscripted key the default Script.
    Script script = scripts_[key];
    // With previewHolds false only non-preview decodes hold, so a preview can be stored first and
    // the full decode held after it.
    if (script.hold && (script.previewHolds || !options.preview)) {
      holding_ = true;
      changed_.notify_all();
      // The cache raises the cancel flag without telling us; look at it now and then.
      while (!released_ && !(options.cancel != nullptr && options.cancel->load()))
        changed_.wait_for(lock, 1ms);
      // Set when the cancel flag was up as the hold ended, even if Release had also come.
      sawCancel_ = sawCancel_ || (options.cancel != nullptr && options.cancel->load());
      holding_ = false;
    }
    // Thrown after the attempt was counted, so Attempts reports 1 although no picture was
    // returned.
    if (script.throwOnFirstAttempt && attempt == 0) throw std::bad_alloc();
    auto picture = std::make_shared<LoadedPicture>();
    picture->key = key;
    // The 1-based attempt number, e.g. the second call for p0 gives "/pictures/p0.png attempt 2",
    // lets tests tell a fresh decode from an earlier stored result.
    picture->format = key + " attempt " + std::to_string(attempt + 1);  // tells attempts apart
    if (!script.errors.empty())
      picture->error = script.errors[std::min<size_t>(attempt, script.errors.size() - 1)];
    picture->cost = script.cost;
    // With previewReduces false a preview request yields the whole picture, which the cache must
    // not decode a second time.
    picture->preview = options.preview && script.previewReduces;
    return picture;
  }

  // mutable so that the const accessors can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Script> scripts_;
  std::map<std::string, int> attempts_;
  std::vector<std::string> calls_;
  // True only while a held decode is waiting; WaitHeld waits for this.
  bool holding_ = false;
  bool released_ = false;
  bool sawCancel_ = false;
  bool sawThumbnail_ = false;
  // Value-initialized to {0, 0}; stays that way until a preview decode runs.
  std::pair<int32_t, int32_t> previewBox_;
  int givenPreview_ = 0;
};

// Counts the notifier's calls so that tests can wait for stored results.
class Notices {
 public:
  // The cache calls this after storing a result; it only counts the calls. The lambda captures
  // this, so the Notices must outlive the cache.
  PictureCache::Notifier Function() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++count_;
      changed_.notify_all();
    };
  }
  // Counts are cumulative over a test, so callers wait for a running total such as before + 1, not
  // for a difference.
  bool WaitFor(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return count_ >= count; });
  }
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// Item i is named prefix + i + ".png" under /pictures; Key(i, prefix) builds the same path, which
// the tests compare with the keys the decode reports.
std::vector<PictureItem> Items(int count, const std::string& prefix = "p") {
  std::vector<PictureItem> items;
  for (int index = 0; index < count; ++index) {
    std::string name = prefix + std::to_string(index) + ".png";
    items.push_back({name, "/pictures/" + name});
  }
  return items;
}

std::string Key(int index, const std::string& prefix = "p") {
  return "/pictures/" + prefix + std::to_string(index) + ".png";
}

// The picture lane gets the given budget and count cap, while the thumbnail lane keeps
// kThumbnailBudget and 1500 entries, so only the picture lane varies between tests.
CacheLimits Limits(uint64_t budget, size_t maxCount = 64) {
  return {{budget, maxCount}, {kThumbnailBudget, 1500}};
}

// The test's own thread order: wants one picture and waits until it was stored.
void LoadOne(PictureCache& cache, Notices& notices, size_t index) {
  // Read before SetWanted, so a notice from an earlier decode cannot satisfy this wait. Wanting
  // only index replaces the previous wanted list, which leaves older pictures open to eviction.
  int before = notices.Count();
  cache.SetWanted({index});
  ASSERT_TRUE(notices.WaitFor(before + 1));
}

// Table: 16 GiB of memory gives a 2 GiB budget, 1 GiB gives 256 MiB, 5 GiB gives 1 GiB, and 0
// gives 1 GiB.
TEST(PictureCacheTest, PictureBudgetFollowsInstalledMemory) {
  const struct {
    uint64_t physical;
    uint64_t budget;
  } cases[] = {
      {16ull << 30, 2ull << 30}, {1ull << 30, 256 * kMiB}, {5ull << 30, 1ull << 30}, {0, 1ull << 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.physical);
    EXPECT_EQ(PictureBudgetFor(c.physical), c.budget);
  }
  // The defaults depend on this machine's memory, so only the budget bounds and the fixed counts
  // are checked.
  CacheLimits limits = DefaultCacheLimits();
  EXPECT_GE(limits.pictures.budget, kMinPictureBudget);
  EXPECT_LE(limits.pictures.budget, kMaxPictureBudget);
  EXPECT_EQ(limits.pictures.maxCount, 64u);
  EXPECT_EQ(limits.thumbnails.budget, 192 * kMiB);
  EXPECT_EQ(limits.thumbnails.maxCount, 1500u);
}

TEST(PictureCacheTest, DecodesWantedPicturesInOrderAndReportsThem) {
  ScriptedDecode decode;
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(5), nullptr, false);
  // Indexes are decoded in the order given, and an index past the list is skipped, so three
  // decodes follow from four indexes.
  cache.SetWanted({2, 0, 7, 1});  // 7 is past the list and passed over
  ASSERT_TRUE(notices.WaitFor(3));
  EXPECT_EQ(decode.Calls(), (std::vector<std::string>{Key(2), Key(0), Key(1)}));
  // TakeFinished hands over each stored index once and then starts empty, as the second call
  // shows.
  EXPECT_EQ(cache.TakeFinished().pictures, (std::vector<size_t>{2, 0, 1}));
  EXPECT_TRUE(cache.TakeFinished().pictures.empty());
  ASSERT_NE(cache.Get(2), nullptr);
  EXPECT_EQ(cache.Get(2)->key, Key(2));
  EXPECT_EQ(cache.Get(3), nullptr);
  EXPECT_EQ(cache.Get(99), nullptr);
  EXPECT_EQ(cache.GetThumbnail(2), nullptr);
  // Three default decodes at cost 100 make 300 bytes; wanting pictures decoded no thumbnails.
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 300u);
}

TEST(PictureCacheTest, EvictsTheOldestStoredFirstAndIgnoresLookups) {
  ScriptedDecode decode;
  Notices notices;
  // A budget of 300 holds three default pictures, so storing a fourth must evict one.
  PictureCache cache(notices.Function(), decode.Function(), Limits(300));
  cache.SetList(Items(6), nullptr, false);
  for (size_t index : {0, 1, 2}) LoadOne(cache, notices, index);
  ASSERT_NE(cache.Get(0), nullptr);  // a lookup does not make picture 0 newer
  LoadOne(cache, notices, 3);
  // The first picture stored was evicted even though it was just read.
  EXPECT_EQ(cache.Get(0), nullptr);
  LoadOne(cache, notices, 4);
  EXPECT_EQ(cache.Get(1), nullptr);
  for (size_t index : {2, 3, 4}) EXPECT_NE(cache.Get(index), nullptr) << index;
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 300u);
}

TEST(PictureCacheTest, WantedPicturesStayEvenAboveTheBudget) {
  ScriptedDecode decode;
  Notices notices;
  // A budget of 150 fits one picture, yet all three wanted pictures stay and usage reaches 300:
  // the budget only evicts pictures that are not wanted.
  PictureCache cache(notices.Function(), decode.Function(), Limits(150));
  cache.SetList(Items(4), nullptr, false);
  cache.SetWanted({3, 1, 2});
  ASSERT_TRUE(notices.WaitFor(3));
  for (size_t index : {1, 2, 3}) EXPECT_NE(cache.Get(index), nullptr) << index;
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 300u);
}

TEST(PictureCacheTest, SixtyFifthPictureEvictsTheOldestWithinTheBudget) {
  ScriptedDecode decode;
  Notices notices;
  // The budget is effectively unlimited, so only the 64-entry cap forces eviction.
  PictureCache cache(notices.Function(), decode.Function(), Limits(1ull << 40));
  cache.SetList(Items(65), nullptr, false);
  std::vector<size_t> first64;
  for (size_t index = 0; index < 64; ++index) first64.push_back(index);
  cache.SetWanted(first64);
  ASSERT_TRUE(notices.WaitFor(64));
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).count, 64u);
  LoadOne(cache, notices, 64);
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).count, 64u);
  // The 65th picture pushed out picture 0, the oldest, and left the count at 64.
  EXPECT_EQ(cache.Get(0), nullptr);
  EXPECT_NE(cache.Get(1), nullptr);
  EXPECT_NE(cache.Get(64), nullptr);
}

TEST(PictureCacheTest, ResultOfADecodeOverlappedByAChangeIsNeverStored) {
  const struct {
    const char* change;
    void (*apply)(PictureCache&);
  } cases[] = {
      {"new list", [](PictureCache& cache) { cache.SetList(Items(3, "q"), nullptr, false); }},
      {"same list kept", [](PictureCache& cache) { cache.SetList(Items(3), nullptr, true); }},
      {"new options", [](PictureCache& cache) { cache.SetOptions(DecodeOptions{.colorManage = false}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    ScriptedDecode decode;
    // Picture 0's decode holds, so the change below lands while it runs.
    decode.Set(Key(0), {.hold = true});
    Notices notices;
    PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
    cache.SetList(Items(3), nullptr, false);
    cache.SetWanted({0});
    ASSERT_TRUE(decode.WaitHeld());
    c.apply(cache);
    // Release matters only if the cancel flag had not ended the hold already; it also lets the
    // fresh decode of 0 pass straight through.
    decode.Release();
    cache.SetWanted({1, 0});
    ASSERT_TRUE(notices.WaitFor(2));
    EXPECT_TRUE(decode.SawCancel());
    std::vector<size_t> finished = cache.TakeFinished().pictures;
    // Sorted because the order in which 0 and 1 finish is not fixed.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<size_t>{0, 1}));
    // Index 0 holds a picture decoded after the change, never the one the change overtook.
    ASSERT_NE(cache.Get(0), nullptr);
    // Attempt 1 was the overtaken decode; any later attempt shows the stored result came after the
    // change.
    EXPECT_NE(cache.Get(0)->format, Key(0) + " attempt 1");
  }
}

// Paging on while a picture decodes: the decode that is no longer wanted stops at once instead of
// holding its lane, its result is dropped, and the lane goes on with what is wanted now.
TEST(PictureCacheTest, DecodeThatDroppedOutOfTheWantedListIsCancelled) {
  // Each case runs the same script on one lane: pictures through SetWanted, thumbnails through
  // SetWantedThumbnails(first, count).
  const struct {
    const char* lane;
    bool thumbnail;
    void (*want)(PictureCache&, size_t first, size_t count);
  } cases[] = {
      {"pictures", false,
       [](PictureCache& cache, size_t first, size_t count) {
         std::vector<size_t> wanted;
         for (size_t index = first; index < first + count; ++index) wanted.push_back(index);
         cache.SetWanted(wanted);
       }},
      {"thumbnails", true,
       [](PictureCache& cache, size_t first, size_t count) { cache.SetWantedThumbnails(first, count); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lane);
    const std::string suffix = c.thumbnail ? " thumbnail" : "";
    ScriptedDecode decode;
    decode.Set(Key(0), {.hold = true});
    Notices notices;
    PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
    cache.SetList(Items(3), nullptr, false);
    // Only index 0 is wanted, and its decode holds.
    c.want(cache, 0, 1);
    ASSERT_TRUE(decode.WaitHeld());
    // Now 1 and 2 are wanted and 0 is not, so the held decode has to be cancelled before 1 and 2
    // can be decoded.
    c.want(cache, 1, 2);
    ASSERT_TRUE(notices.WaitFor(2));
    EXPECT_TRUE(decode.SawCancel());
    EXPECT_EQ(decode.Calls(), (std::vector<std::string>{Key(0) + suffix, Key(1) + suffix, Key(2) + suffix}));
    PictureCache::Finished finished = cache.TakeFinished();
    // The cancelled decode of 0 was neither reported nor stored.
    EXPECT_EQ(c.thumbnail ? finished.thumbnails : finished.pictures, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(c.thumbnail ? cache.GetThumbnail(0) : cache.Get(0), nullptr);

    // Wanted again, it is decoded afresh rather than remembered as failed.
    decode.Release();
    c.want(cache, 0, 1);
    ASSERT_TRUE(notices.WaitFor(3));
    PicturePtr again = c.thumbnail ? cache.GetThumbnail(0) : cache.Get(0);
    ASSERT_NE(again, nullptr);
    // Attempt 2 shows that 0 was decoded afresh rather than taken from the cancelled call.
    EXPECT_EQ(again->format, Key(0) + " attempt 2");
  }
}

// A held key pages faster than pictures decode: the picture the screen waits for must not queue behind the
// decode of one the viewer has already paged past, even when that one is still wanted for going back.
TEST(PictureCacheTest, ADecodeTheScreenDoesNotWaitForGivesWayToOneItDoes) {
  const struct {
    const char* what;
    std::vector<size_t> wanted;  // while 1 decodes, with 0 decoded already
    // Number of leading entries of wanted that the screen shows. The held decode of 1 is cancelled
    // only when those entries include a picture not yet decoded and leave 1 out, as in {2, 3, 1}
    // with 1 or 2 on screen.
    size_t onScreen;
    bool cancelled;
  } cases[] = {
      {"the screen waits for 2", {2, 3, 1}, 1, true},
      {"the screen waits for the spread 2, 3", {2, 3, 1}, 2, true},
      {"the screen shows 0, which is decoded", {0, 1, 2}, 1, false},
      {"1 is on screen itself", {0, 1, 2}, 2, false},
      {"nothing is on screen", {2, 3, 1}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDecode decode;
    decode.Set(Key(1), {.hold = true});
    Notices notices;
    PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
    cache.SetList(Items(4), nullptr, false);
    // Picture 0 is decoded and on screen; the decode of 1 then holds.
    cache.SetWanted({0, 1}, 1);
    ASSERT_TRUE(decode.WaitHeld());
    cache.SetWanted(c.wanted, c.onScreen);
    decode.Release();
    // One notice per wanted picture, plus the earlier one for 0 when 0 is not in the new list: {2,
    // 3, 1} waits for a total of 4, {0, 1, 2} for 3.
    ASSERT_TRUE(notices.WaitFor(c.wanted.size() + (c.wanted[0] == 0 ? 0 : 1)));
    EXPECT_EQ(decode.SawCancel(), c.cancelled);
    const std::vector<std::string> calls = decode.Calls();
    ASSERT_GE(calls.size(), 3u);
    // The third call is the first decode after the change: the screen's picture when 1 was
    // cancelled, else the next wanted picture not yet decoded, which is 2 in every uncancelled
    // case.
    EXPECT_EQ(calls[2], c.cancelled ? Key(c.wanted[0]) : Key(c.wanted[0] == 0 ? 2 : c.wanted[0]));
    // A cancelled decode of 1 is run again because 1 stays wanted, which makes two attempts.
    EXPECT_EQ(decode.Attempts(Key(1)), c.cancelled ? 2 : 1);
  }
}

TEST(PictureCacheTest, DecodeStillWantedAfterANewWantedListRunsOn) {
  ScriptedDecode decode;
  decode.Set(Key(1), {.hold = true});
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(3), nullptr, false);
  cache.SetWanted({1});
  ASSERT_TRUE(decode.WaitHeld());
  cache.SetWanted({0, 1});  // moved back one page: 1 is still wanted
  decode.Release();
  ASSERT_TRUE(notices.WaitFor(2));
  EXPECT_FALSE(decode.SawCancel());
  // 1 comes first because its decode ran on, then 0.
  EXPECT_EQ(cache.TakeFinished().pictures, (std::vector<size_t>{1, 0}));
  EXPECT_EQ(decode.Attempts(Key(1)), 1);
}

TEST(PictureCacheTest, PreviewsOfThePicturesOnScreenComeFirstAndTheirFullPicturesReplaceThem) {
  const struct {
    const char* name;
    size_t onScreen;
    std::vector<std::string> calls;
    std::vector<size_t> finished;
  } cases[] = {
      {"one page", 1, {Key(0) + " preview", Key(0), Key(1), Key(2)}, {0, 0, 1, 2}},
      {"two pages", 2, {Key(0) + " preview", Key(1) + " preview", Key(0), Key(1), Key(2)}, {0, 1, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDecode decode;
    Notices notices;
    PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
    cache.SetList(Items(3), nullptr, false);
    // Passing a box asks for previews of the first onScreen wanted pictures before any full
    // decode.
    cache.SetWanted({0, 1, 2}, c.onScreen, {1100, 760});
    ASSERT_TRUE(notices.WaitFor(int(c.finished.size())));
    EXPECT_EQ(decode.Calls(), c.calls);
    // A preview and its full picture are each reported as finished, so a previewed index appears
    // twice.
    EXPECT_EQ(cache.TakeFinished().pictures, c.finished);
    // A new list's first spread is previewed for half the box: it appears sooner, enlarged a moment.
    EXPECT_EQ(decode.PreviewBoxSeen(), (std::pair<int32_t, int32_t>{550, 380}));
    // The full decode of each previewed picture was given its preview, so the count equals
    // onScreen.
    EXPECT_EQ(decode.FullDecodesGivenTheirPreview(), int(c.onScreen));
    for (size_t index : {0, 1, 2}) {
      ASSERT_NE(cache.Get(index), nullptr);
      EXPECT_FALSE(cache.Get(index)->preview);
    }
    // Each preview left the lane when its full picture came.
    EXPECT_EQ(cache.Usage(LaneKind::Pictures).count, 3u);
    // 300 bytes means only the three full pictures are counted.
    EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 300u);
  }
}

// Only a newly opened list's first pictures get the half-box first look; once a full picture is stored, and
// in a list reloaded with its pictures kept, previews cover the whole box.
TEST(PictureCacheTest, TheHalfBoxFirstLookIsOnlyForANewList) {
  ScriptedDecode decode;
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(4), nullptr, false);
  cache.SetWanted({0}, 1, {1100, 760});
  // Two notices: the preview of 0, then its full picture.
  ASSERT_TRUE(notices.WaitFor(2));
  EXPECT_EQ(decode.PreviewBoxSeen(), (std::pair<int32_t, int32_t>{550, 380}));
  // A full picture is stored now, so this preview gets the whole box.
  cache.SetWanted({2}, 1, {1100, 760});
  ASSERT_TRUE(notices.WaitFor(4));
  EXPECT_EQ(decode.PreviewBoxSeen(), (std::pair<int32_t, int32_t>{1100, 760}));
  // Reloading with the pictures kept is not a new list, so the preview of 3 also gets the whole
  // box.
  cache.SetList(Items(4), nullptr, true);
  cache.SetWanted({3}, 1, {1100, 760});
  ASSERT_TRUE(notices.WaitFor(6));
  EXPECT_EQ(decode.PreviewBoxSeen(), (std::pair<int32_t, int32_t>{1100, 760}));
}

TEST(PictureCacheTest, PreviewDecodeThatGaveTheWholePictureIsNotRepeated) {
  ScriptedDecode decode;
  // The preview decode of 0 returns the whole picture.
  decode.Set(Key(0), {.previewReduces = false});
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(2), nullptr, false);
  cache.SetWanted({0, 1}, 1, {1100, 760});
  ASSERT_TRUE(notices.WaitFor(2));
  // No full decode of 0 follows, and decoding moves straight on to 1.
  EXPECT_EQ(decode.Calls(), (std::vector<std::string>{Key(0) + " preview", Key(1)}));
  EXPECT_FALSE(cache.Get(0)->preview);
}

// The full decode after a preview is cancelled when the picture is left behind: the preview stays as an
// ordinary evictable entry, is never taken for the full picture, and the full decode runs when the
// picture is wanted again; a new list drops a preview like any picture.
TEST(PictureCacheTest, CancelledFullDecodeAfterAPreviewLeavesThePreviewToBeCompleted) {
  ScriptedDecode decode;
  // Only the full decode of 0 holds, so its preview is stored first.
  decode.Set(Key(0), {.hold = true, .previewHolds = false});
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(3), nullptr, false);
  cache.SetWanted({0}, 1, {800, 600});
  ASSERT_TRUE(decode.WaitHeld());
  ASSERT_NE(cache.Get(0), nullptr);
  // The preview can be read through Get while its full decode is held.
  EXPECT_TRUE(cache.Get(0)->preview);
  // Moving to {1, 2} cancels the held full decode of 0; 1 is on screen, so it is previewed and
  // then decoded in full, and then 2 is decoded.
  cache.SetWanted({1, 2}, 1, {800, 600});
  ASSERT_TRUE(notices.WaitFor(4));
  EXPECT_TRUE(decode.SawCancel());
  // The preview of 0, the preview and full picture of 1, then 2; the cancelled full decode of 0
  // reports nothing.
  EXPECT_EQ(cache.TakeFinished().pictures, (std::vector<size_t>{0, 1, 1, 2}));
  EXPECT_EQ(decode.Calls(),
            (std::vector<std::string>{Key(0) + " preview", Key(0), Key(1) + " preview", Key(1), Key(2)}));
  ASSERT_NE(cache.Get(0), nullptr);
  EXPECT_TRUE(cache.Get(0)->preview);

  decode.Release();
  cache.SetWanted({0});  // previews off: the stored preview still needs its full picture
  ASSERT_TRUE(notices.WaitFor(5));
  ASSERT_NE(cache.Get(0), nullptr);
  EXPECT_FALSE(cache.Get(0)->preview);
  // Attempt 3: the preview was attempt 1 and the cancelled full decode was attempt 2.
  EXPECT_EQ(cache.Get(0)->format, Key(0) + " attempt 3");
  // Full pictures of 0, 1 and 2 at 100 each; the previews no longer count.
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 300u);

  // In the new list index 0 names a different key, so the stored picture is dropped.
  cache.SetList(Items(3, "q"), nullptr, false);
  cache.SetWanted({0}, 1, {800, 600});
  // Two more notices: the preview of q0 and its full picture.
  ASSERT_TRUE(notices.WaitFor(7));
  EXPECT_EQ(cache.Get(0)->key, Key(0, "q"));
  EXPECT_FALSE(cache.Get(0)->preview);
}

TEST(PictureCacheTest, UnreadableFileIsTriedOnceWhileTheListStays) {
  ScriptedDecode decode;
  // CannotRead is remembered as a failure for the key, while Damaged is stored like a picture and
  // decoded again once evicted.
  decode.Set(Key(0), {.errors = {LoadError::CannotRead}});
  decode.Set(Key(1), {.errors = {LoadError::Damaged}});
  Notices notices;
  // A budget of 100 holds one picture, so each LoadOne evicts the one before.
  PictureCache cache(notices.Function(), decode.Function(), Limits(100));
  cache.SetList(Items(3), nullptr, false);
  LoadOne(cache, notices, 0);
  ASSERT_NE(cache.Get(0), nullptr);
  EXPECT_EQ(cache.Get(0)->error, LoadError::CannotRead);
  LoadOne(cache, notices, 1);  // evicts 0; 1 is damaged but stored like any picture
  LoadOne(cache, notices, 2);  // evicts 1
  cache.SetWanted({0, 1});
  // Only one more notice is awaited; Attempts then shows that 0 was not decoded again while 1 was.
  ASSERT_TRUE(notices.WaitFor(4));
  EXPECT_EQ(decode.Attempts(Key(0)), 1);
  EXPECT_EQ(decode.Attempts(Key(1)), 2);
  cache.SetList(Items(3), nullptr, true);  // a re-sort keeps the failed keys
  cache.SetWanted({0});
  // 0 is wanted only until LoadOne replaces it with 2; Attempts shows 0 was not tried again.
  LoadOne(cache, notices, 2);
  EXPECT_EQ(decode.Attempts(Key(0)), 1);
  cache.SetList(Items(3), nullptr, false);  // opening the folder again forgets them
  LoadOne(cache, notices, 0);
  EXPECT_EQ(decode.Attempts(Key(0)), 2);
}

TEST(PictureCacheTest, KeepingTheListDropsOnlyPicturesWhoseKeysAreGone) {
  ScriptedDecode decode;
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(3), nullptr, false);
  cache.SetWanted({0, 1, 2});
  ASSERT_TRUE(notices.WaitFor(3));
  // 0 and 2 swap places and 1 gets a name that was not in the list: kept pictures follow their
  // keys to new indexes, and the picture whose key is gone is dropped.
  std::vector<PictureItem> renamed = Items(3);
  std::swap(renamed[0], renamed[2]);
  renamed[1] = {"renamed.png", "/pictures/renamed.png"};
  cache.SetList(renamed, nullptr, true);
  EXPECT_EQ(cache.Get(0)->key, Key(2));
  EXPECT_EQ(cache.Get(1), nullptr);
  EXPECT_EQ(cache.Get(2)->key, Key(0));
  // 200: the pictures of p0 and p2 remain, and p1's was dropped.
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 200u);
  // Moving pictures to new indexes reports nothing as finished.
  EXPECT_TRUE(cache.TakeFinished().pictures.empty());
  // An empty new list empties the lane.
  cache.SetList({}, nullptr, false);
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).count, 0u);
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 0u);
}

TEST(PictureCacheTest, OutOfMemoryLowersTheBudgetAndRetries) {
  ScriptedDecode decode;
  // Each picture costs 300 MiB against 1024 MiB, so 0, 1 and 2 fit at 900 MiB.
  for (int index = 0; index < 4; ++index) decode.Set(Key(index), {.cost = 300 * kMiB});
  // Picture 3 fails once with OutOfMemory and then succeeds.
  decode.Set(Key(3), {.cost = 300 * kMiB, .errors = {LoadError::OutOfMemory, LoadError::None}});
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1024 * kMiB));
  cache.SetList(Items(4), nullptr, false);
  for (size_t index : {0, 1, 2}) LoadOne(cache, notices, index);
  LoadOne(cache, notices, 3);
  EXPECT_EQ(decode.Attempts(Key(3)), 2);
  ASSERT_NE(cache.Get(3), nullptr);
  EXPECT_EQ(cache.Get(3)->error, LoadError::None);
  LaneUsage usage = cache.Usage(LaneKind::Pictures);
  // Lowered from 1024 MiB to 512 MiB, which holds one 300 MiB picture, so after 3 was stored only
  // 3 remains.
  EXPECT_EQ(usage.budget, 512 * kMiB);
  EXPECT_EQ(usage.count, 1u);  // 0 and 1 made room for the retry; storing 3 pushed 2 out
  // A fresh list does not restore the budget.
  cache.SetList(Items(4), nullptr, false);
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).budget, 512 * kMiB);  // lowered for good
}

TEST(PictureCacheTest, OutOfMemoryWithNothingToFreeIsRememberedAsFailed) {
  const struct {
    const char* name;
    std::vector<size_t> wantedBefore;  // loaded first
    std::vector<size_t> wanted;
  } cases[] = {
      {"empty lane", {}, {1}},
      {"only wanted pictures held", {0}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDecode decode;
    // Every attempt fails, so a retry would show up as a second attempt.
    decode.Set(Key(1), {.errors = {LoadError::OutOfMemory}});
    Notices notices;
    PictureCache cache(notices.Function(), decode.Function(), Limits(100 * kMiB));
    cache.SetList(Items(3), nullptr, false);
    // Running total of the notices expected so far.
    int stored = 0;
    if (!c.wantedBefore.empty()) {
      cache.SetWanted(c.wantedBefore);
      ASSERT_TRUE(notices.WaitFor(++stored));
    }
    cache.SetWanted(c.wanted);
    ASSERT_TRUE(notices.WaitFor(++stored));
    // Wanting only 2 gives the lane a chance to try 1 again; Attempts shows that it did not.
    LoadOne(cache, notices, 2);
    EXPECT_EQ(decode.Attempts(Key(1)), 1);
    ASSERT_NE(cache.Get(1), nullptr);
    EXPECT_EQ(cache.Get(1)->error, LoadError::OutOfMemory);
  }
}

TEST(PictureCacheTest, AllocationFailureEscapingTheDecodeIsAnOutOfMemoryResult) {
  ScriptedDecode decode;
  // The first attempt throws std::bad_alloc out of the decode.
  decode.Set(Key(0), {.throwOnFirstAttempt = true});
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(2), nullptr, false);
  LoadOne(cache, notices, 0);
  ASSERT_NE(cache.Get(0), nullptr);
  // The escaped exception became a stored OutOfMemory result.
  EXPECT_EQ(cache.Get(0)->error, LoadError::OutOfMemory);
  LoadOne(cache, notices, 1);  // the loader lives on
  EXPECT_NE(cache.Get(1), nullptr);
  // The thrown attempt was not retried.
  EXPECT_EQ(decode.Attempts(Key(0)), 1);
}

TEST(PictureCacheTest, LoweringASmallBudgetSetsTheFloor) {
  ScriptedDecode decode;
  // Picture 1 fails once with OutOfMemory; a retry would succeed.
  decode.Set(Key(1), {.errors = {LoadError::OutOfMemory, LoadError::None}});
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(200 * kMiB));
  cache.SetList(Items(2), nullptr, false);
  LoadOne(cache, notices, 0);
  LoadOne(cache, notices, 1);
  // 200 MiB was lowered only to 128 MiB, the floor.
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).budget, 128 * kMiB);
  EXPECT_EQ(decode.Attempts(Key(1)), 1);  // nothing could be freed: given up, not retried
}

TEST(PictureCacheTest, ThumbnailLaneHasItsOwnWantedRangeAndStore) {
  ScriptedDecode decode;
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(5), nullptr, false);
  cache.SetWantedThumbnails(3, 10);  // cut at the end of the list
  ASSERT_TRUE(notices.WaitFor(2));
  EXPECT_EQ(decode.Calls(), (std::vector<std::string>{Key(3) + " thumbnail", Key(4) + " thumbnail"}));
  EXPECT_EQ(cache.TakeFinished().thumbnails, (std::vector<size_t>{3, 4}));
  // The thumbnail is stored in the thumbnail lane only; Get finds no picture for the same index.
  EXPECT_NE(cache.GetThumbnail(4), nullptr);
  EXPECT_EQ(cache.Get(4), nullptr);
  // Two thumbnails at 100 each; the picture lane stays empty.
  EXPECT_EQ(cache.Usage(LaneKind::Thumbnails).usedBytes, 200u);
  EXPECT_EQ(cache.Usage(LaneKind::Pictures).usedBytes, 0u);
}

TEST(PictureCacheTest, ThumbnailsDoNotWaitBehindAPictureDecode) {
  ScriptedDecode decode;
  decode.Set(Key(0), {.hold = true});
  Notices notices;
  PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
  cache.SetList(Items(2), nullptr, false);
  cache.SetWanted({0});
  ASSERT_TRUE(decode.WaitHeld());
  // Asked while the picture decode of 0 still holds.
  cache.SetWantedThumbnails(1, 1);
  // The first notice comes from thumbnail 1 while 0 is still held, so the thumbnail did not wait
  // behind the picture decode.
  ASSERT_TRUE(notices.WaitFor(1));
  EXPECT_NE(cache.GetThumbnail(1), nullptr);
  decode.Release();
  ASSERT_TRUE(notices.WaitFor(2));
  EXPECT_NE(cache.Get(0), nullptr);
}

TEST(PictureCacheTest, DestructionDuringADecodeCancelsItAndJoinsPromptly) {
  ScriptedDecode decode;
  decode.Set(Key(0), {.hold = true});
  Notices notices;
  auto started = std::chrono::steady_clock::now();
  {
    PictureCache cache(notices.Function(), decode.Function(), Limits(1 << 20));
    cache.SetList(Items(1), nullptr, false);
    cache.SetWanted({0});
    ASSERT_TRUE(decode.WaitHeld());
    // Timing starts once the decode holds, so the check covers only the destructor, which has to
    // cancel the held decode and join without Release ever being called.
    started = std::chrono::steady_clock::now();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_TRUE(decode.SawCancel());
  // The cancelled decode's result led to no notice.
  EXPECT_EQ(notices.Count(), 0);
}

// The cancel flag must travel through the real decode pipeline to the animation composer, so that
// closing the viewer during a long animation's decode does not wait for all of its frames.
TEST(PictureCacheTest, DestructionStopsARealAnimationDecodeBetweenFrames) {
  // 300 frames of 256 x 256 make a decode long enough that stopping between frames can be
  // measured.
  constexpr int kFrames = 300, kSide = 256;
  Quarlo::Test::TestGif file{kSide, kSide, true, {}};
  for (int frame = 0; frame < kFrames; ++frame) {
    Quarlo::Test::TestGifFrame picture = Quarlo::Test::FilledGifFrame(0, 0, kSide, kSide, 0);
    for (size_t at = 0; at < picture.indices.size(); ++at)
      picture.indices[at] = uint8_t((at / (frame + 1) + at) % 4);
    file.frames.push_back(std::move(picture));
  }
  Quarlo::Test::TempFolder folder;
  std::string path = folder.AddFile("long.gif", Quarlo::Test::EncodeGif(file));

  auto started = std::chrono::steady_clock::now();
  // An uncancelled decode of the whole file gives the reference time.
  PicturePtr whole = LoadPictureFile(path, DecodeOptions{});
  auto wholeTime = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(whole->frames.size(), size_t(kFrames));

  std::mutex mutex;
  std::condition_variable changed;
  bool decoding = false;
  std::chrono::steady_clock::duration cancelledTime{};
  size_t cancelledFrames = 0;
  // Wraps the real LoadPicture: it signals when the decode starts and records how long it ran and
  // how many frames it returned.
  auto decode = [&](const PictureItem& item, ArchiveReader* reader, const DecodeOptions& options,
                    bool thumbnail) {
    {
      std::lock_guard lock(mutex);
      decoding = true;
      changed.notify_all();
    }
    auto begun = std::chrono::steady_clock::now();
    PicturePtr picture = LoadPicture(item, reader, options, thumbnail);
    std::lock_guard lock(mutex);
    cancelledTime = std::chrono::steady_clock::now() - begun;
    cancelledFrames = picture->frames.size();
    return picture;
  };
  {
    // No notifier; this test waits on its own condition variable instead.
    PictureCache cache(nullptr, decode, Limits(1ull << 30));
    cache.SetList({{"long.gif", path}}, nullptr, false);
    cache.SetWanted({0});
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kPatience, [&] { return decoding; }));
    lock.unlock();
    // The decode runs for a tenth of the whole time before the cache is destroyed at the closing
    // brace.
    std::this_thread::sleep_for(wholeTime / 10);
  }
  // Stopping in well under half the whole time, with fewer frames than the file has, shows that
  // the cancel flag reached the frame loop.
  EXPECT_LT(cancelledTime, wholeTime / 2);
  EXPECT_LT(cancelledFrames, size_t(kFrames));
}

}  // namespace
