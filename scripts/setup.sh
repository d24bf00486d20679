#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
set -euo pipefail

packages=(
  cmake g++ pkg-config make ninja-build lld
  libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglew-dev
  libpng-dev zlib1g-dev libopenmpt-dev libfluidsynth-dev libpolyclipping-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev
  clang libclang-rt-dev
  python3 python3-pil fonts-dejavu-core timgm6mb-soundfont
  dpkg-dev file lintian appstream desktop-file-utils debootstrap nginx openssl python3-seccomp curl iproute2
  libboost-dev libsqlite3-dev libpq-dev libssl-dev postgresql chromium wrk
)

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
