# The programs listed in programs.txt, for the scripts.
# Sourced: atelier_programs prints their names, one a line;
# atelier_program_lines prints each line, the name then what it shows.
atelier_program_list="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/programs.txt"

atelier_program_lines() {
  grep -E '^[A-Za-z0-9_]' "$atelier_program_list"
}

atelier_programs() {
  atelier_program_lines | awk '{ print $1 }'
}

# True when NAME is one of the programs.
atelier_is_program() {
  atelier_programs | awk -v name="$1" '$1 == name { found = 1 } END { exit !found }'
}
