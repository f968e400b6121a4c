#!/usr/bin/env bash
# Installs what the suite needs to build and test on Debian 12.
# Quick when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libncurses-dev libsdl2-dev libpng-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pytest python3-pexpect python3-pyte
  gnuplot-nox parallel
  # scripts/web.sh: the programs built for a web page (brings clang, lld,
  # binaryen and nodejs)
  emscripten
  # scripts/experiment.sh over other machines; the server for its test's hosts
  rsync openssh-client openssh-server
  xvfb xauth imagemagick x11-apps x11-utils xdotool
  hyperfine locales
  mandoc dpkg-dev file
  # scripts/fuzz.sh: clang, and its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages; run as root:"
  echo "  apt-get update && apt-get install -y ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"

# The tests start sshd themselves, on 127.0.0.1 only: a server this script
# brought in is not left listening on every address of the machine.
if [[ " ${missing[*]} " == *" openssh-server "* ]] && [ -d /run/systemd/system ]; then
  systemctl disable --now ssh.service ssh.socket >/dev/null 2>&1 || true
  echo "setup: openssh-server installed for the tests; its system service is disabled (systemctl enable --now ssh starts it)"
fi
