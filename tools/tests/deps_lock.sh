#!/usr/bin/env bash
# tools/deps.sh against a package manager whose lock another process holds:
# apt-get stands in here, failing as the real one does while the lock is held.
# It must be waited for; any other failure must end the install at once and
# show what apt-get said, which a good install keeps to itself.
set -u
deps=$(cd "$(dirname "$0")/.." && pwd)/deps.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# check NAME LOCKED_CALLS FINAL_STATUS EXPECTED_STATUS EXPECTED_CALLS
check() {
  local name=$1 locked=$2 final=$3 want_status=$4 want_calls=$5
  local bin="$scratch/$name"
  mkdir -p "$bin"
  echo 0 >"$bin/calls"
  cat >"$bin/apt-get" <<FAKE
#!/usr/bin/env bash
n=\$((\$(cat "$bin/calls") + 1))
echo \$n >"$bin/calls"
if [ \$n -le $locked ]; then
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
[ $final -eq 0 ] || echo "E: Unable to locate package atelier-no-such-package" >&2
echo "Selecting previously unselected package atelier-no-such-package."
exit $final
FAKE
  printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query" # nothing is installed
  printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
  chmod +x "$bin/apt-get" "$bin/dpkg-query" "$bin/sudo"
  local status=0
  (PATH="$bin:$PATH" TMPDIR="$bin" ATELIER_LOCK_POLL_SECONDS=0.05; . "$deps"; atelier_need atelier-no-such-package) \
    2>"$bin/err" || status=$?
  local calls
  calls=$(cat "$bin/calls")
  if [ "$status" -ne "$want_status" ] || [ "$calls" -ne "$want_calls" ]; then
    echo "deps_lock $name: exit $status after $calls calls of apt-get, expected $want_status after $want_calls" >&2
    cat "$bin/err" >&2
    failures=$((failures + 1))
  fi
}

check free 0 0 0 2         # update, install
check held_twice 2 0 0 4   # update waits twice, then update, install
check no_package 0 100 100 1 # the update itself fails: nothing more is tried
# Each step is one line; apt-get's own words show only when a step fails.
if grep -q "Selecting" "$scratch/free/err" || [ "$(wc -l <"$scratch/free/err")" -ne 3 ]; then
  echo "deps_lock: a good install said more than its three lines:" >&2
  cat "$scratch/free/err" >&2
  failures=$((failures + 1))
fi
if ! grep -q "Unable to locate package" "$scratch/no_package/err"; then
  echo "deps_lock: a failed install did not show what apt-get said:" >&2
  cat "$scratch/no_package/err" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "deps_lock: the lock is waited for, other failures end at once and show apt-get's words"
exit $((failures > 0))
