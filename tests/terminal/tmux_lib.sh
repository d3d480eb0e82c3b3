# Shared by the terminal tests: ZQ-MENU started in an 80 x 25 tmux window on
# the books in "$dir", and the user's side of it — keys typed, the screen
# read back.  The caller sets bin, dir and session before sourcing this.
# Every tmux command goes to a server of the test's own, its socket in "$dir",
# so that no other tmux user or test run shares it.

tmux() { command tmux -S "$dir/tmux.socket" "$@"; }

start_menu() {
  tmux new-session -d -s "$session" -x 80 -y 25 \
    "cd '$dir' && ZQ_TODAY=850115 TERM=xterm '$bin/ZQ-MENU'; echo EXITED \$?; sleep 30"
}

fail() { echo "FAIL: $1"; tmux capture-pane -p -t "$session"; exit 1; }

# Waits until the window shows the text.
expect() {
  for _ in $(seq 100); do
    tmux capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the screen never showed: $1"
}

keys() { tmux send-keys -t "$session" "$@"; sleep 0.15; }
type_text() { tmux send-keys -t "$session" -l "$1"; sleep 0.1; }
