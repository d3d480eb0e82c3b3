// The three-way merge of the sorted work files: `next_record` delivers the
// sort records of all work files in one ascending stream, and then the
// end-of-ledger mark (the empty text) for every later call.  Each work file
// in use has its next unread record as its head; one that is not in use or
// whose run has ended is marked in `head_ended` and comes after every
// record, whatever bytes the records hold.
#include "common/record_file.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

const char* const open_markers[] = {"", "AT 5510", "AT 5520", "AT 5530"};
const char* const read_markers[] = {"", "AT 5630", "AT 5640", "AT 5650"};

// The text read last, kept so that its room serves the next read.
std::string record;
// The record delivered last, which `ledger_record` views: a kept record's
// text, or a copy of a head read from a work file.
std::array<char, sort_record_length> delivered_kept;
std::string delivered_read;

// The next line of work file `number` into its head; the end of the file or
// its end marker ends its run.  A kept record is the head where it is (in
// `work_records`); `merge_heads` then holds the text of an ended head only.
void read_head(int number) {
  step_marker = read_markers[number];
  if (records_kept) {
    const std::vector<SortRecord>& kept = work_records[number];
    const SortRecord* next = kept_heads[number] ? kept_heads[number] + 1 : kept.data();
    if (next < kept.data() + kept.size()) {
      // A kept record is never the end marker.
      kept_heads[number] = next;
      head_ended[number] = false;
      return;
    }
    kept_heads[number] = nullptr;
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
  return text_less(merge_heads[a], merge_heads[b]);
}

// next_record while the records are kept: the same choice among the heads,
// made on the kept records (a head that has ended, or of a work file not in
// use, is nullptr), and the head taken read again.
void take_kept_record() {
  auto less = [](int a, int b) {
    return kept_heads[a] && (!kept_heads[b] || *kept_heads[a] < *kept_heads[b]);
  };
  int taken;
  if (!less(1, 2)) {
    taken = less(2, 3) ? 2 : 3;
  } else {
    taken = less(1, 3) ? 1 : 3;
  }
  const SortRecord* const head = kept_heads[taken];
  head->copy_text(delivered_kept.data());
  ledger_record = std::string_view(delivered_kept.data(), delivered_kept.size());
  ledger_amount = head->amount;
  // The next head of that work file, as read_head takes it.
  step_marker = read_markers[taken];
  const std::vector<SortRecord>& kept = work_records[taken];
  if (head + 1 < kept.data() + kept.size()) {
    kept_heads[taken] = head + 1;
    return;
  }
  kept_heads[taken] = nullptr;
  merge_heads[taken] = high_value;
  head_ended[taken] = true;
  ++exhausted_inputs;
}

}  // namespace

std::string merge_head(int number) {
  if (records_kept && !head_ended[number] && kept_heads[number]) {
    std::string text(sort_record_length, ' ');
    kept_heads[number]->copy_text(text.data());
    return text;
  }
  return merge_heads[number];
}

void open_merge() {
  for (int number = 1; number <= work_file_no; ++number) {
    step_marker = open_markers[number];
    kept_heads[number] = nullptr;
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
    ledger_record = {};
    return;
  }
  if (records_kept) {
    take_kept_record();
    return;
  }
  int taken;
  if (!head_less(1, 2)) {
    taken = head_less(2, 3) ? 2 : 3;
  } else {
    taken = head_less(1, 3) ? 1 : 3;
  }
  delivered_read.assign(merge_heads[taken]);
  ledger_record = delivered_read;
  read_head(taken);
}
