#pragma once
// The list reports: the whole of one record file in the order of one of its
// keys, as a ruled table on landscape pages, one line per record and one
// column per field, the heading row on every page, no totals. The frame's
// "&Reports" menu starts each on a thread of its own (50000 bytes).
//
//   ReportCaseCloseSummaryByCCS_KeyCaseName   the cases by name (33 columns)
//   ReportHOURLYByHOU_KeyCaseName             the entries by case name,
//   ReportHOURLYByHOU_KeyDate                 by date (undated entries
//   ReportHOURLYByHOU_KeyMilageRate           first), by mileage rate
//                                             (34 columns)
//   ReportRateMilageByRTM_KeyMilageRate       the mileage rates by rate and
//   ReportRateMilageByRTM_KeyDate             by date (2 columns)
//   ReportTOTALSByTOT_KeyCaseNumber           the totals records (30 columns)
//
// Which records a run meets is the key's affair: the keys by case name,
// by mileage rate of an entry and by the totals' case number leave out the
// records whose key field is empty; the others hold every record.
// Duplicates print in the order the key keeps them.
//
// The page (landscape US Letter, thousandths of an inch): the header at
// 250, 250, 8000 wide, with the title centred at its top, "Page n" at its
// right (from 6950), and the heading row, a box 250 high divided into the
// columns; the columns are of equal width, the k-th rule of n standing at
// 8000 * k / n, cut down to a whole thousandth. Each line is 250 high with
// a rule at every column edge and one under it; each heading and value
// starts 50 right of its column's left rule and ends 25 short of its right
// rule. A value wider than its column is set narrower and smaller until it
// fits: a number or date always (only a value its picture cannot show
// prints its '#' mark); a text, on a second line where it breaks between
// words, down to a third of its width, below which it is cut with a
// visible mark ("…"). A heading breaks between its words only; a word
// wider than its column is set narrower.
// The footer (the date and time of the run) stands on the bottom margin,
// its top at 8000, so the body from 850 to 8000 holds 28 lines a page.

namespace reports {

void ReportCaseCloseSummaryByCCS_KeyCaseName();
void ReportHOURLYByHOU_KeyCaseName();
void ReportHOURLYByHOU_KeyDate();
void ReportHOURLYByHOU_KeyMilageRate();
void ReportRateMilageByRTM_KeyMilageRate();
void ReportRateMilageByRTM_KeyDate();
void ReportTOTALSByTOT_KeyCaseNumber();

}  // namespace reports
