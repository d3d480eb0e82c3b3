// The posting run: the transaction ledger is printed in date order while
// each entry is posted into the balances read from the master file; then
// the new master file and the current-balances file are written and the
// balance lists printed.  Nothing reaches the disk before the ledger is
// complete, so a ledger stopped with ESC leaves every file as it was.
#include "common/fatal.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/run_parameters.h"
#include "posting/posting_state.h"

void posting_run() {
  print_line("LOADING CORE FOR THE SORT");
  entry_key_count = load_entry_keys();
  print_items({"LOADED ", entry_key_count, " RECORDS"});
  print_line("NOW SORTING");
  sort_entry_keys(entry_key_count);
  load_master();

  page_number = 1;
  line_count = 0;
  if (report_to_printer) set_output(Device::printer);
  new_page();
  // The entries come in date order from all over the file: each is asked
  // for from memory a few entries before its turn.
  constexpr int ahead = 6;
  for (int item_no = 1; item_no <= entry_key_count; ++item_no) {
    if (item_no + ahead <= entry_key_count)
      __builtin_prefetch(entry_keys[item_no + ahead].entry_text);
    const EntryKey& key = entry_keys[item_no];
    const int record_no = key.record_no;
    if (record_no <= 0) continue;
    try {
      const std::string_view entry = fetch_entry(key);
      const EntryParts& parts = entry_parts(entry);
      list_entry(item_no, parts);
      post_entry(entry, parts);
    } catch (RunTimeError& error) {
      // A number out of range in an entry: say where the entry stands.
      if (error.detail.empty())
        error.detail = "IN " + accounting_name(".TRF") + ", RECORD " + std::to_string(record_no);
      throw;
    }
  }

  set_output(Device::console);
  file_close(transaction_file_no);
  print_line("WRITING NEWMASTER");
  if (report_to_printer) set_output(Device::printer);
  write_master(1);
  list_balances();
  set_output(Device::console);
  return_to_menu();
}
