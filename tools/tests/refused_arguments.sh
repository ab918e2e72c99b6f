#!/usr/bin/env bash
# What the tools refuse before they build anything: a web port outside 1 to
# 65535 (or an option in its place), an unknown benchmark or fuzz target, a
# new program named like one of the build's own targets or folders. Each is
# refused with exit code 2 (./run --new: 1) and one line. And the gallery's
# server says its address once it listens, or in one line why it cannot.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0
fail() { echo "refused_arguments: $*" >&2; failures=$((failures + 1)); }

# expect_refusal STATUS WORDS COMMAND...: the command ends quickly with STATUS
# and one line on stderr holding WORDS, having built nothing.
expect_refusal() {
  local want=$1 words=$2
  shift 2
  local status=0
  timeout 20 "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  if [ "$status" -ne "$want" ] || [ "$(wc -l <"$scratch/err")" -ne 1 ] || ! grep -qF -- "$words" "$scratch/err"; then
    fail "$* ended with $status, expected $want and one line with '$words':"
    cat "$scratch/err" >&2
  fi
}

for port in --directory=/ --bind=0.0.0.0 70000 65536 0 -1 080 8e3 letters "8000 --bind=0.0.0.0"; do
  expect_refusal 2 "expected a port number from 1 to 65535" env ATELIER_WEB_PORT="$port" "$root/tools/web-gallery.sh"
done
expect_refusal 2 "no benchmark named 'no_such_benchmark'; there are: " "$root/bench" no_such_benchmark
expect_refusal 2 ", and web" "$root/bench" no_such_benchmark
expect_refusal 2 "no fuzz target named 'no_such_target'; there are: " "$root/fuzz" 1 no_such_target
expect_refusal 2 "no number of seconds" "$root/fuzz" soon

# ./run --new in a copy, so that nothing is made in the checkout.
copy=$scratch/project
mkdir -p "$copy/examples"
cp -r "$root/run" "$root/tools" "$copy/"
cp -r "$root/examples/template" "$copy/examples/"
for name in atelier_runtime atelier_testing atelier_runtime_internal probe_frames bench_blit fuzz_script \
    runtime_tests list_install_components build; do
  expect_refusal 1 "'$name'" "$copy/run" --new "$name"
  [ -e "$copy/programs/$name" ] && fail "./run --new $name made programs/$name/"
done

# The server: the address once bound; a port in use said in one line.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$scratch/site"
echo hello >"$scratch/site/index.html"
python3 "$root/tools/web-serve.py" "$scratch/site" "$port" >"$scratch/served" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q gallery "$scratch/served" && break; sleep 0.1; done
if [ "$(cat "$scratch/served")" != "The gallery: http://127.0.0.1:$port/ (Ctrl+C stops the server)" ]; then
  fail "the server said: $(cat "$scratch/served")"
fi
python3 -c "import urllib.request, sys; sys.exit(urllib.request.urlopen('http://127.0.0.1:$port/').read() != b'hello\n')" ||
  fail "the server does not serve its folder"
expect_refusal 1 "cannot serve on 127.0.0.1:$port" python3 "$root/tools/web-serve.py" "$scratch/site" "$port"
grep -q gallery "$scratch/out" && fail "the second server said an address it could not bind"

[ "$failures" -eq 0 ] && echo "refused_arguments: bad ports, names and a port in use are refused in one line, before building"
exit $((failures > 0))
