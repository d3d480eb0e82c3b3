// The three-way merge of the sorted work files: `next_record` delivers the
// sort records of all work files in one ascending stream, and then the
// end-of-ledger mark (the empty text) for every later call.  Each work file
// in use has its next unread record in `merge_heads`; one that is not in use
// or whose run has ended is marked in `head_ended` and comes after every
// record, whatever bytes the records hold.
#include "common/record_file.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

const char* const open_markers[] = {"", "AT 5510", "AT 5520", "AT 5530"};
const char* const read_markers[] = {"", "AT 5630", "AT 5640", "AT 5650"};

// The next line of work file `number` into its head; the end of the file or
// its end marker ends its run.
// The text read last, kept so that its room serves the next read.
std::string record;

void read_head(int number) {
  step_marker = read_markers[number];
  if (records_kept) {
    const std::vector<SortRecord>& kept = work_records[number];
    if (next_kept[number] < kept.size()) {
      // Straight into the head: a kept record is never the end marker.
      merge_heads[number].resize(sort_record_length);
      kept[next_kept[number]++].copy_text(merge_heads[number].data());
      head_ended[number] = false;
      return;
    }
    record.clear();  // the end marker
  } else {
    try {
      read_items(number, {&record});
    } catch (const EndOfData&) {
      record.clear();
    }
  }
  if (record.empty()) {
    merge_heads[number] = high_value;
    head_ended[number] = true;
    ++exhausted_inputs;
  } else {
    merge_heads[number].assign(record);
    head_ended[number] = false;
  }
}

// True when the head of work file `a` comes before that of `b`.
bool head_less(int a, int b) {
  if (head_ended[a]) return false;
  if (head_ended[b]) return true;
  if (records_kept) {
    // The heads are the kept records read last, all of the full length.
    return work_records[a][next_kept[a] - 1] < work_records[b][next_kept[b] - 1];
  }
  return text_less(merge_heads[a], merge_heads[b]);
}

}  // namespace

void open_merge() {
  for (int number = 1; number <= work_file_no; ++number) {
    step_marker = open_markers[number];
    next_kept[number] = 0;
    if (records_kept) continue;  // the sorted records are at hand
    open_work_file(number);
    on_end_of_file(number);
  }
  exhausted_inputs = 0;
  // Work files not in use count as ended from the start.
  for (int number = 1; number <= 3; ++number) head_ended[number] = true;
  for (int number = work_file_no; number >= 1; --number) read_head(number);
}

void next_record() {
  step_marker = "AT 450";
  if (exhausted_inputs >= work_file_no) {
    ledger_record.clear();
    return;
  }
  int taken;
  if (!head_less(1, 2)) {
    taken = head_less(2, 3) ? 2 : 3;
  } else {
    taken = head_less(1, 3) ? 1 : 3;
  }
  ledger_record.assign(merge_heads[taken]);
  if (records_kept) ledger_amount = work_records[taken][next_kept[taken] - 1].amount;
  read_head(taken);
}
