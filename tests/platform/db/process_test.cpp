// Other processes on the same files: killed in the middle of cascades,
// adding auto-numbered entries at the same time, leaving reservations
// behind when killed, and the owner file of the reservations at their end.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "platform/db/owners.h"
#include "tests/platform/db/crash_loop.h"
#include "tests/platform/db/db_fixture.h"

namespace {

using namespace dbtest;
using platform::DbContext;
using platform::DbRow;
using platform::DbStatus;
using platform::Direction;
using platform::KeyValue;

// Reads every row in the order of key `key` as one forward page, with a limit of a million rows
// that is far above any count these tests make. A failed read is reported with the file's error
// text, but the caller still gets the rows and goes on.
std::vector<DbRow> everything(DbFile& f, int key) {
  std::vector<DbRow> rows;
  EXPECT_EQ(f.readPage(key, Direction::Forward, std::nullopt, 1000000, std::nullopt, rows), DbStatus::Ok)
      << f.error().text;
  return rows;
}

// Every case has its totals record and all its entries, under its number,
// and no entry or totals record is without its case. Empty when so.
std::string checkCases(const ScratchDir& dir) {
  // The three files' own integrity is checked first, so a damaged file is reported before any of
  // its rows are read.
  if (std::string fault = integrityOf(dir, {"CASES.lvd", "ENTRIES.lvd", "TOTS.lvd"}); !fault.empty()) return fault;
  DbContext context;
  // All three files are opened in one DbContext.
  DbFile cases(context, caseDefinition()), entries(context, entryDefinition()), totals(context, totalDefinition());
  for (DbFile* f : {&cases, &entries, &totals})
    if (f->open() != DbStatus::Ok) return "cannot open " + f->path() + ": " + f->error().text;
  CaseTally tally;
  // Serial and sequence numbers reach the tally as text, next to the case number that joins the
  // three files.
  for (const DbRow& r : everything(cases, KeyCaseNumber))
    tally.addCase(textOf(caseLayout(), r.image, CAS_NUMBER), std::to_string(intOf(caseLayout(), r.image, CAS_SERIAL)),
                  intOf(caseLayout(), r.image, CAS_ENTRIES));
  for (const DbRow& r : everything(entries, KeyEntryCase))
    tally.addEntry(textOf(entryLayout(), r.image, ENT_CASENUMBER), std::to_string(intOf(entryLayout(), r.image, ENT_SEQ)));
  for (const DbRow& r : everything(totals, 1)) tally.addTotals(textOf(totalLayout(), r.image, TOT_CASENUMBER));
  return tally.fault();
}

TEST(Processes, KilledCascadesLeaveEveryCaseWholeOrAbsent) {
  ScratchDir dir;
  // killRepeatedly gets the crash command, a fixed seed, the two delays and checkCases, whose
  // empty result means the files are whole after a kill.
  killRepeatedly(dir, {"crash", dir.path()}, 20240611, std::chrono::microseconds(1000), std::chrono::microseconds(40000),
                 [&dir] { return checkCases(dir); });
}

TEST(Processes, TwoCopiesWithTwoThreadsEachAddEveryEntryOnce) {
  constexpr int perThread = 500;
  ScratchDir dir;
  ChildProcess first({"share", dir.path(), std::to_string(perThread), "A"});
  ChildProcess second({"share", dir.path(), std::to_string(perThread), "B"});
  // Both copies first report ready, and only then is each told to go, so their adding overlaps
  // instead of one finishing before the other starts.
  ASSERT_EQ(first.readLine(), "ready");
  ASSERT_EQ(second.readLine(), "ready");
  first.writeLine("go");
  second.writeLine("go");
  const std::string doneFirst = first.readLine(std::chrono::seconds(120));
  const std::string doneSecond = second.readLine(std::chrono::seconds(120));
  // rfind with position 0 checks only the prefix, so a line that is not "done " followed by the
  // count fails the test and is shown.
  ASSERT_EQ(doneFirst.rfind("done ", 0), 0u) << doneFirst;
  ASSERT_EQ(doneSecond.rfind("done ", 0), 0u) << doneSecond;
  EXPECT_TRUE(first.exitedCleanly());
  EXPECT_TRUE(second.exitedCleanly());
  // substr(5) drops the "done " prefix and keeps the count each copy reports.
  std::cout << "refused locks retried: " << doneFirst.substr(5) << " and " << doneSecond.substr(5) << std::endl;

  DbContext context;
  DbFile entries(context, entryDefinition());
  ASSERT_EQ(entries.open(), DbStatus::Ok);
  const std::vector<DbRow> rows = everything(entries, KeyEntryFN);
  // Two copies with two threads each, 500 entries per thread: 2000 entries.
  constexpr std::int64_t total = 4 * perThread;
  ASSERT_EQ(static_cast<std::int64_t>(rows.size()), total);
  std::set<std::string> notes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Read in auto-number order, row i must carry number i + 1, so the numbers run 1 to 2000 with
    // no gap and no repeat.
    EXPECT_EQ(intOf(entryLayout(), rows[i].image, ENT_FN), static_cast<std::int64_t>(i) + 1);
    notes.insert(textOf(entryLayout(), rows[i].image, ENT_NOTE));
  }
  std::set<std::string> expected;
  // Notes are "tag-thread-index", for example "B-1-499". The set has 2000 distinct notes and there
  // are 2000 rows, so equal sets mean each entry was added exactly once.
  for (const char* tag : {"A", "B"})
    for (int t = 0; t < 2; ++t)
      for (int i = 0; i < perThread; ++i) expected.insert(std::string(tag) + "-" + std::to_string(t) + "-" + std::to_string(i));
  EXPECT_EQ(notes, expected);
  // Every record's owner column is NULL once both copies are done, so no reservation is left in
  // the underlying SQLite table.
  EXPECT_EQ(sqlValue(dir.file("ENTRIES.lvd"), "SELECT count(*) FROM records WHERE owner IS NOT NULL"), "0");
}

TEST(Processes, AReservationIsPurgedOnlyOnceItsOwnerIsGone) {
  ScratchDir dir;
  const std::string path = dir.file("ENTRIES.lvd");
  auto reservationCount = [&] {
    return sqlValue(path, "SELECT count(*) FROM records WHERE owner IS NOT NULL");
  };
  ChildProcess killed({"hold", dir.path()});
  ASSERT_EQ(killed.readLine().rfind("ready ", 0), 0u);

  DbContext context;
  DbFile entries(context, entryDefinition());
  ASSERT_EQ(entries.open(), DbStatus::Ok);
  // Our own reservation comes after the killed copy's, and the test expects number 2.
  clear(entries);
  ASSERT_EQ(entries.reserveAutoNumber(), DbStatus::Ok);
  EXPECT_EQ(field(entries, ENT_FN).integer(), 2);
  // The reserved record's position is kept so that completeReserved can find it after the purge.
  const std::int64_t ours = entries.position();

  ChildProcess alive({"hold", dir.path()});
  ASSERT_EQ(alive.readLine().rfind("ready ", 0), 0u);
  // Three reservations: the killed copy's, ours, and the live copy's.
  EXPECT_EQ(reservationCount(), "3");

  // Opening while every owner lives purges nothing.
  DbContext otherThread;
  // A second DbContext acts as another thread whose open runs the purge. It is closed so that the
  // next open purges again.
  DbFile other(otherThread, entryDefinition());
  ASSERT_EQ(other.open(), DbStatus::Ok);
  other.close();
  EXPECT_EQ(reservationCount(), "3");

  killed.killHard();
  killed.wait();
  // Only after the killed copy has been waited for does the reopen find its owner gone and drop
  // its one reservation.
  ASSERT_EQ(other.open(), DbStatus::Ok);
  EXPECT_EQ(reservationCount(), "2");
  // Ours and the live copy's are left; ours still completes.
  clear(entries);
  // The record is refilled with its reserved number before it is completed at the kept position.
  field(entries, ENT_FN).setInteger(2);
  field(entries, ENT_NOTE).setText("saved");
  EXPECT_EQ(entries.completeReserved(ours), DbStatus::Ok) << entries.error().text;
  alive.writeLine("go");
  EXPECT_TRUE(alive.exitedCleanly());  // it ended normally and released its own
  EXPECT_EQ(reservationCount(), "0");
}

TEST(Processes, TheOwnerFileGoesWithTheLastOwnerToEndCleanlyAndStaysAfterACrash) {
  ScratchDir dir;
  const std::string owners = dir.file(platform::dbi::OwnerFileName);
  ChildProcess first({"hold", dir.path()});
  ASSERT_EQ(first.readLine().rfind("ready ", 0), 0u);
  ChildProcess second({"hold", dir.path()});
  ASSERT_EQ(second.readLine().rfind("ready ", 0), 0u);
  ASSERT_TRUE(std::filesystem::exists(owners));

  // One ends: the other still holds its slot, so the file stays and the
  // other's reservation still has a living owner.
  first.writeLine("go");
  EXPECT_TRUE(first.exitedCleanly());
  EXPECT_TRUE(std::filesystem::exists(owners)) << "removed under a living owner";
  // The remaining reservation's owner number is read straight from the table and must still count
  // as a live owner.
  const std::string held = sqlValue(dir.file("ENTRIES.lvd"), "SELECT owner FROM records WHERE owner IS NOT NULL");
  ASSERT_FALSE(held.empty());
  EXPECT_FALSE(platform::dbi::ownerGone(dir.path(), std::stoll(held)));

  second.writeLine("go");
  EXPECT_TRUE(second.exitedCleanly());
  EXPECT_FALSE(std::filesystem::exists(owners)) << "left behind by the last owner";

  // A copy that is killed leaves it, for the proof that its owners are gone.
  ChildProcess killed({"hold", dir.path()});
  ASSERT_EQ(killed.readLine().rfind("ready ", 0), 0u);
  // A hard kill gives the copy no chance to release its slot, so the owner file must remain.
  killed.killHard();
  killed.wait();
  EXPECT_TRUE(std::filesystem::exists(owners));
}

}  // namespace
