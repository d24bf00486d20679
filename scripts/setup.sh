#!/usr/bin/env bash
# Installs the Debian packages that are missing, without their recommendations:
#   setup.sh play   what the game needs to build and run (scripts/play.sh): no service, no server;
#   setup.sh        that and what the tests, the online server and the package checks need
#                   (scripts/test.sh), among them nginx and PostgreSQL, which Debian starts as
#                   they install.
set -euo pipefail

play=(
  cmake g++ pkg-config ninja-build
  libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglew-dev
  libpng-dev zlib1g-dev libopenmpt-dev libfluidsynth-dev libpolyclipping-dev
  python3 python3-pil fonts-dejavu-core timgm6mb-soundfont
)
tests=(
  make lld git
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev x11-utils imagemagick
  clang libclang-rt-dev
  libboost-dev libsqlite3-dev libpq-dev libssl-dev
  dpkg-dev debhelper file lintian appstream desktop-file-utils debootstrap nginx openssl python3-seccomp curl iproute2
  postgresql chromium wrk
)

case ${1:-all} in
  play) packages=("${play[@]}") ;;
  all) packages=("${play[@]}" "${tests[@]}") ;;
  *)
    echo "usage: setup.sh [play]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages (${missing[*]}) and neither root nor sudo to install them." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
