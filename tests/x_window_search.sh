# Sourced by the end-to-end tests that drive a window in an X server.
#
# find_window PATTERN SECONDS [XDOTOOL_SEARCH_OPTION]...: prints the first
# window whose name matches PATTERN, waiting for it SECONDS at the most;
# fails when none comes. xdotool ends on an X error as it searches, which
# a window that goes away meanwhile (a dialog just closed) causes: such a
# search is simply made again.
find_window() {
  local pattern=$1 seconds=$2 found
  shift 2
  local tries=$((seconds * 10))
  for _ in $(seq "$tries"); do
    found=$(xdotool search "$@" --name "$pattern" 2>/dev/null | head -n 1) || true
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
