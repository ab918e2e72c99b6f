# Installs the Debian packages that are missing, and nothing else.
# Sourced by ./run, ./test and ./bench: atelier_need PACKAGE...
atelier_need() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # One line a step; what apt-get and dpkg say goes to a log, shown when a step fails.
  local log status=0
  log=$(mktemp "${TMPDIR:-/tmp}/atelier-install.XXXXXX")
  echo "  updating the package lists" >&2
  atelier_apt "$log" "${sudo[@]}" apt-get update -qq || status=$?
  if [ "$status" -eq 0 ]; then
    echo "  installing ${#missing[@]} package(s)" >&2
    atelier_apt "$log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      --no-install-recommends "${missing[@]}" || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    echo "Installing failed (exit code $status); the end of what it said, all of it in $log:" >&2
    tail -n 40 "$log" >&2
    return "$status"
  fi
  rm -f "$log"
}

# atelier_apt LOG COMMAND...: runs an apt-get command line, its output added
# to LOG, again and again while another process holds the package manager's
# lock (a fresh cloud machine runs its own updates at boot), for up to five
# minutes; any other failure is final.
atelier_apt() {
  local log=$1
  shift
  local deadline=$((SECONDS + 300)) told="" out status
  while :; do
    status=0
    out=$("$@" 2>&1) || status=$?
    if [ "$status" -ne 0 ] && [ "$SECONDS" -lt "$deadline" ] &&
        grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' <<<"$out"; then
      [ -n "$told" ] || echo "Waiting for another process to let go of the package manager's lock..." >&2
      told=1
      sleep "${ATELIER_LOCK_POLL_SECONDS:-5}"
      continue
    fi
    [ -z "$out" ] || printf '%s\n' "$out" >>"$log"
    return "$status"
  done
}

# Lets atelier_need install packages of another architecture (NAME:ARCH),
# as a cross build needs: atelier_need_architecture ARCH
atelier_need_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return 0
  echo "Adding the $1 architecture" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" dpkg --add-architecture "$1"
}

# What every build needs.
ATELIER_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev libstb-dev libvorbis-dev libfreetype-dev fonts-dejavu-core)

# The 64-bit ARM port: Debian's cross compiler, the arm64 libraries and qemu
# to run what it builds (tools/ports/aarch64.sh).
ATELIER_AARCH64_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static binfmt-support
  libsdl2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libfreetype-dev:arm64 libstb-dev:arm64 libvorbis-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libsimde-dev)

# The Windows port: mingw-w64 (posix threads), Wine to run it, and what builds
# its libraries from Debian's sources (tools/ports/windows-deps.sh).
ATELIER_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 googletest libstb-dev bzip2)
