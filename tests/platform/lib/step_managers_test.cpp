// The scroll-step object of number and date keys.

#include "platform/lib/step_managers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using Value = std::int64_t;

// The thumb is (value - 445) * 100 / 1000. For example, 695 gives 250 * 100 / 1000 = 25. Values
// outside the range land at 0 or 100.
TEST(NumberStepMgrTest, TheThumbSpreadsEvenlyFromTheLowestValueToTheHighest) {
  platform::NumberStepMgr steps;
  steps.Setup(Value{445}, Value{1445});  // rates 0.445 to 1.445
  struct Case {
    Value value;
    int thumb;
  } cases[] = {{445, 0}, {695, 25}, {945, 50}, {1445, 100}, {0, 0}, {99999, 100}};
  for (const Case& c : cases) EXPECT_EQ(steps.ThumbOf(c.value), c.thumb) << c.value;
  struct Back {
    int thumb;
    Value value;
  } backs[] = {{0, 445}, {50, 945}, {100, 1445}, {-5, 445}, {150, 1445}};
  // ValueAt is the inverse, and thumbs below 0 or above 100 are held to the ends.
  for (const Back& b : backs) EXPECT_EQ(steps.ValueAt(b.thumb), platform::KeyValue{b.value}) << b.thumb;
}

TEST(NumberStepMgrTest, AnEmptyViewOneValueOrTheWholeRangeStillGiveAPlace) {
  platform::NumberStepMgr steps;
  // monostate ends make an empty view, which gives thumb 0 and value 0.
  steps.Setup(std::monostate{}, std::monostate{});
  EXPECT_EQ(steps.ThumbOf(Value{945}), 0);
  EXPECT_EQ(steps.ValueAt(50), platform::KeyValue{Value{0}});

  steps.Setup(Value{700}, Value{700});
  EXPECT_EQ(steps.ThumbOf(Value{700}), 0);
  EXPECT_EQ(steps.ValueAt(100), platform::KeyValue{Value{700}});

  constexpr Value lo = std::numeric_limits<Value>::min(), hi = std::numeric_limits<Value>::max();
  // The span from the lowest to the highest int64 does not fit in int64, yet 0 lands in the middle
  // at 50.
  steps.Setup(lo, hi);
  EXPECT_EQ(steps.ThumbOf(Value{0}), 50);
  EXPECT_EQ(steps.ThumbOf(hi), 100);
  EXPECT_EQ(steps.ValueAt(0), platform::KeyValue{lo});
  EXPECT_EQ(steps.ValueAt(100), platform::KeyValue{hi});
}

// A view whose records all share one key value (one case's entries): the
// records' positions place them, where the key value cannot.
TEST(ViewThumbTest, RecordsOfOneKeyValueArePlacedByTheirPositions) {
  platform::TextStepMgr steps;
  const std::string number = "2:07-CR-001";
  steps.Setup(number, number);
  platform::ViewThumb thumb;
  // The positions run from 101 to 10100, a span of 9999.
  thumb.Setup(&steps, platform::Seek{number, 101, true}, platform::Seek{number, 10100, true});
  struct Case {
    std::int64_t position;
    int thumb;
  } cases[] = {{101, 0}, {5100, 50}, {2600, 25}, {10100, 100}};
  for (const Case& c : cases) EXPECT_EQ(thumb.ThumbOf(platform::Seek{number, c.position, true}), c.thumb) << c.position;
  struct Back {
    int thumb;
    std::int64_t position;
  } backs[] = {{0, 101}, {50, 5100}, {100, 10100}, {-5, 101}, {150, 10100}};
  for (const Back& b : backs) {
    const platform::Seek at = thumb.SeekAt(b.thumb);
    EXPECT_EQ(at.value, platform::KeyValue{number}) << b.thumb;
    EXPECT_EQ(at.position, b.position) << b.thumb;
    EXPECT_TRUE(at.inclusive) << b.thumb;
  }
}

TEST(ViewThumbTest, DifferentKeyValuesArePlacedByTheStepObjectAndTheEndsAreTheEndRecords) {
  platform::NumberStepMgr steps;
  steps.Setup(Value{445}, Value{1445});
  platform::ViewThumb thumb;
  // The end records are at positions 7 and 3, so SeekAt's ends must use them and not the key
  // values alone.
  thumb.Setup(&steps, platform::Seek{Value{445}, 7, true}, platform::Seek{Value{1445}, 3, true});
  EXPECT_EQ(thumb.ThumbOf(platform::Seek{Value{945}, 1, true}), 50);
  EXPECT_EQ(thumb.SeekAt(50).value, platform::KeyValue{Value{945}});
  EXPECT_EQ(thumb.SeekAt(50).position, 0);  // the first record of that value
  // The ends: the very first and last record, even among equal values.
  EXPECT_EQ(thumb.SeekAt(0).position, 7);
  EXPECT_EQ(thumb.SeekAt(100).position, 3);
  EXPECT_EQ(thumb.SeekAt(100).value, platform::KeyValue{Value{1445}});

  // An empty view: the top.
  thumb.Setup(&steps, std::nullopt, std::nullopt);
  EXPECT_EQ(thumb.ThumbOf(platform::Seek{Value{945}, 1, true}), 0);
  EXPECT_TRUE(thumb.SeekAt(50).inclusive);
}

}  // namespace
