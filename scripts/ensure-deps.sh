#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing: a C++20
# compiler, CMake, ncurses, GoogleTest, tmux for the terminal test, cairo with
# a monospaced font for printed reports as PDF and poppler-utils to read the
# PDFs back in the tests, strace and procps for the test of the lock on the
# books, the peers that read zq's export (hledger, ledger, beancount), and
# clang with libFuzzer for the fuzz targets (strace also serves the kill test),
# and clang-format for the check of the sources' layout.
set -euo pipefail
packages=(g++ cmake make libncurses-dev libgtest-dev tmux diffutils pkg-config libcairo2-dev
          fonts-dejavu-core poppler-utils python3 strace procps hledger ledger beancount
          clang libfuzzer-14-dev clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
