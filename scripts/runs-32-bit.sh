#!/usr/bin/env bash
# Does this machine run 32-bit x86 programs? The one place that says so, for the 32-bit
# Wine loader that runs the i686 build's tests (install-deps.sh, test.sh,
# build-windows.sh, wine-session.sh):
#   scripts/runs-32-bit.sh [--why]    exits 0 if it does, 1 if not; --why prints one line
#                                     that says which, and how it was told
# It does not guess from the architecture's name: a kernel built without IA32 emulation,
# or booted with ia32_emulation=0, or a container that forbids the 32-bit system calls,
# runs no 32-bit code on an x86_64 machine. It runs a static i386 program of 96 bytes,
# written here (no assembler needed), that exits with 42 through the 32-bit system call.
set -uo pipefail

why=0
[ "${1:-}" = --why ] && why=1

say() { [ "$why" -eq 0 ] || echo "$*"; }

# An ELF header, one program header that loads the file at 0x08048000, and the code at
# 0x08048054: mov eax, 1 (exit); mov ebx, 42; int 0x80.
elf='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
elf+='\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
elf+='\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
elf+='\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
elf+='\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
elf+='\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80'

# A folder where programs may run at all (a /tmp mounted noexec would say "no" for
# another reason): the first where a shell script runs.
work=""
root=$(cd "$(dirname "$0")/.." && pwd)
for place in "${TMPDIR:-/tmp}" /dev/shm "$root"; do
  candidate=$(mktemp -d "$place/huevista-32-bit.XXXXXX" 2>/dev/null) || continue
  printf '#!/bin/sh\nexit 0\n' >"$candidate/probe.sh" && chmod +x "$candidate/probe.sh"
  if "$candidate/probe.sh" 2>/dev/null; then
    work=$candidate
    break
  fi
  rm -rf "$candidate"
done
if [ -z "$work" ]; then
  say "no folder here lets a program run (${TMPDIR:-/tmp}, /dev/shm, $root), so no test" \
    "could tell whether this machine runs 32-bit code"
  exit 1
fi
trap 'rm -rf "$work"' EXIT

printf "$elf" >"$work/exit42" && chmod +x "$work/exit42"
error=$("$work/exit42" 2>&1)
status=$?
if [ "$status" -eq 42 ]; then
  say "this $(uname -m) machine runs 32-bit code (a static i386 program ran; kernel $(uname -r))"
  exit 0
fi
error=$(tr '\n' ' ' <<<"$error" | sed 's/^.*exit42: //; s/ *$//')
say "this $(uname -m) machine does not run 32-bit code (a static i386 program did not run:" \
  "${error:-exit status $status})"
exit 1
