#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing: a C++20
# compiler, CMake, ncurses, GoogleTest, and tmux for the terminal test.
set -euo pipefail
packages=(g++ cmake make libncurses-dev libgtest-dev tmux diffutils)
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
