#!/usr/bin/env bash
# Builds the Debian packages from the checkout as Debian builds them and checks them as a user's
# machine meets them. In a fresh Debian 12 made by debootstrap: the source tree (what git holds
# of the checkout, no build folder) gets its build dependencies and `dpkg-buildpackage -us -uc
# -b`. Then on the host: what each package holds, lintian --pedantic on the source and binary
# packages (no error or warning; the info tags left are printed), the metainfo and the desktop
# entry. Then in a second fresh root: the data and the server installed with apt, which must
# bring no library of the window, the renderer or the sound; the server's `readelf -d`; its unit
# verified and its command line run as the unit runs it, sandbox and system-call filter
# included, answering the gallery, a new id and the zoo list; the game installed with apt,
# started under Xvfb and its title drawn; all three purged, leaving no file of theirs, the
# player's save folder, and the server's data folder that the README names.
# Usage: check_packages.sh BUILD_DIR (as root, for the chroots and the namespaces). The
# packages, logs and screenshot go to BUILD_DIR/debian-packages/; the downloads are kept in
# BUILD_DIR/debian-cache/ for the next run.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
mirror=${TOVU_DEBIAN_MIRROR:-http://deb.debian.org/debian}
out=$build/debian-packages
cache=$build/debian-cache
failed=0
fail() {
  echo "***Failed packages  $*"
  failed=1
}

rm -rf "$out"
mkdir -p "$out" "$cache/debootstrap" "$cache/apt"
work=$(mktemp -d)
base=$work/base
builder=$work/builder
user_root=$work/machine
mounted=()
display_pid=
cleanup() {
  local at
  [[ -z $display_pid ]] || kill "$display_pid" 2>/dev/null || true
  for ((at = ${#mounted[@]} - 1; at >= 0; at--)); do
    umount "${mounted[$at]}" 2>/dev/null || true
  done
  # A folder still bound (the host's X sockets, the download cache) must not be deleted through.
  for ((at = 0; at < ${#mounted[@]}; at++)); do
    if mountpoint -q "${mounted[$at]}"; then
      echo "check_packages: ${mounted[$at]} is still mounted; $work is left as it is"
      return
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

echo "== a fresh Debian 12 (debootstrap, minbase, $mirror)"
mkdir -p "$base"
# A root folder as a machine's: its users and apt's own user go through it.
chmod 755 "$base"
if ! debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$base" "$mirror" \
    >"$out/debootstrap.log" 2>&1; then
  tail -n 30 "$out/debootstrap.log"
  fail "debootstrap"
  exit 1
fi
# dpkg's output straight to the log, without the terminal a chroot lacks; apt's downloads kept.
echo 'Dpkg::Use-Pty "0";' >"$base/etc/apt/apt.conf.d/90tovu-check"
cp -a "$base" "$builder"
cp -a "$base" "$user_root"
for root in "$builder" "$user_root"; do
  mount --bind "$cache/apt" "$root/var/cache/apt/archives"
  mounted+=("$root/var/cache/apt/archives")
done
in_root() {
  local root=$1
  shift
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== the source package built in it (dpkg-buildpackage -us -uc -b)"
source=$builder/build/tovu-critterden
mkdir -p "$source"
git -C "$top" ls-files -co --exclude-standard -z | grep -zv '^build' | (cd "$top" && xargs -0 tar -cf -) |
  tar -C "$source" -xf -
in_root "$builder" apt-get update -qq
# The build runs as a user, as Debian's builders run it (Rules-Requires-Root: no).
if ! in_root "$builder" apt-get install -y -qq --no-install-recommends build-essential fakeroot >"$out/build-deps.log" 2>&1 ||
  ! in_root "$builder" apt-get build-dep -y -qq /build/tovu-critterden >>"$out/build-deps.log" 2>&1; then
  tail -n 30 "$out/build-deps.log"
  fail "the build dependencies do not install on a fresh root"
  exit 1
fi
in_root "$builder" useradd --create-home builder
chown -R "$(in_root "$builder" id -u builder):$(in_root "$builder" id -g builder)" "$builder/build"
cores=$(nproc)
if ! in_root "$builder" su builder -c "cd /build/tovu-critterden && DEB_BUILD_OPTIONS=parallel=$cores dpkg-buildpackage -us -uc -b" \
    >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  fail "dpkg-buildpackage fails on a fresh root"
  exit 1
fi
# The source package for lintian, from the same tree (its build folder cleaned away first).
in_root "$builder" su builder -c "cd /build/tovu-critterden && fakeroot debian/rules clean && dpkg-source --build ." \
  >>"$out/build.log" 2>&1 || fail "dpkg-source cannot build the source package"
cp "$builder"/build/*.deb "$builder"/build/*.dsc "$builder"/build/*.tar.* "$builder"/build/*.buildinfo "$out/" 2>/dev/null || true
# Debian's flags reached the compiler and the linker.
for flag in -ffile-prefix-map= -D_FORTIFY_SOURCE=2 -fstack-protector-strong "-Wl,-z,relro -Wl,-z,now"; do
  grep -qF -- "$flag" "$out/build.log" || fail "the package build does not use Debian's $flag"
done

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
game_deb=$out/tovu-critterden_${version}_amd64.deb
data_deb=$out/tovu-critterden-data_${version}_all.deb
server_deb=$out/tovu-online-server_${version}_amd64.deb
for deb in "$game_deb" "$data_deb" "$server_deb" "$out/tovu-critterden-dbgsym_${version}_amd64.deb" \
  "$out/tovu-online-server-dbgsym_${version}_amd64.deb"; do
  [[ -f $deb ]] || fail "the build made no $(basename "$deb")"
done
((failed == 0)) || exit 1

# Each package's must-have paths, "-> target" for a link.
game_holds=(
  ./usr/games/tovu-critterden
  ./usr/lib/tovu-critterden/critterden
  "./usr/share/tovu-critterden/data/pinkullo.sf2 -> ../../sounds/sf2/default-GM.sf2"
  ./usr/share/applications/tovu-critterden.desktop
  ./usr/share/metainfo/org.tovu.critterden.metainfo.xml
  ./usr/share/man/man6/tovu-critterden.6.gz
  ./usr/share/doc/tovu-critterden/copyright
  ./usr/share/doc/tovu-critterden/changelog.gz
)
for side in 16 24 32 48 64 128 256; do
  game_holds+=("./usr/share/icons/hicolor/${side}x${side}/apps/tovu-critterden.png")
done
data_holds=(
  ./usr/share/tovu-critterden/data/data.glue
  ./usr/share/tovu-critterden/data/music.glue
  ./usr/share/tovu-critterden/data/game.cfg
  ./usr/share/doc/tovu-critterden-data/copyright
)
server_holds=(
  ./usr/bin/tovu-online-server
  ./lib/systemd/system/tovu-online-server.service
  ./usr/share/doc/tovu-online-server/examples/nginx/tovu-online-server.conf
  ./usr/share/man/man8/tovu-online-server.8.gz
  ./usr/share/doc/tovu-online-server/copyright
)

# The paths a package holds, one a line, links as "path -> target".
contents() {
  dpkg-deb --contents "$1" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }'
}

check_package() {
  local deb=$1 name listed path
  shift
  name=$(dpkg-deb --field "$deb" Package)
  echo "== $name: $(du -h "$deb" | cut -f1) ($(stat -c %s "$deb") bytes), installed $(dpkg-deb --field "$deb" Installed-Size) KiB"
  dpkg-deb --field "$deb" Package Version Architecture Section Depends
  echo "-- contents"
  dpkg-deb --contents "$deb"
  listed=$(contents "$deb")
  for path in "$@"; do
    grep -qxF -- "$path" <<<"$listed" || fail "$name does not hold $path"
  done
}

check_package "$game_deb" "${game_holds[@]}"
check_package "$data_deb" "${data_holds[@]}"
check_package "$server_deb" "${server_holds[@]}"
game_depends=$(dpkg-deb --field "$game_deb" Depends)
for needed in "tovu-critterden-data (= $version)" libsdl2-2.0-0 libopengl0 libglew2.2 libopenmpt0 libfluidsynth3 libgl1 \
  libgl1-mesa-dri "timgm6mb-soundfont | fluid-soundfont-gm"; do
  grep -qF -- "$needed" <<<"$game_depends" || fail "tovu-critterden does not depend on $needed"
done
server_depends=$(dpkg-deb --field "$server_deb" Depends)
grep -qF "tovu-critterden-data (= $version)" <<<"$server_depends" || fail "tovu-online-server does not depend on the data of its version"
if grep -qE '(^|, )(tovu-critterden|libsdl2[-.0-9]*|libgl1|libglx0|libopengl0|libglew[.0-9]*|libglu1[-a-z]*|libopenmpt0|libfluidsynth3)( |,|$)' \
  <<<"$server_depends"; then
  fail "tovu-online-server depends on the game or on a graphics or sound library: $server_depends"
fi
dpkg-deb --ctrl-tarfile "$server_deb" | tar -t | grep -qx ./postinst || fail "tovu-online-server has no postinst"

echo "== lintian --pedantic -I -E"
lintian_out=$out/lintian.txt
lintian --pedantic -I -E --tag-display-limit 0 "$out"/tovu-critterden_"$version".dsc "$game_deb" "$data_deb" "$server_deb" \
  >"$lintian_out" 2>&1 || true
cat "$lintian_out"
grep -qE '^[EW]: ' "$lintian_out" && fail "lintian reports an error or a warning"

# The example site as an administrator fills it in: nginx accepts it with a certificate of its
# own (nginx -t reads, binds nothing).
echo "-- nginx -t with the example site"
site=$work/site
mkdir -p "$site"
dpkg-deb --fsys-tarfile "$server_deb" |
  tar -xO ./usr/share/doc/tovu-online-server/examples/nginx/tovu-online-server.conf >"$site/example.conf"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=zoo.example.org \
  -keyout "$site/key.pem" -out "$site/cert.pem" 2>/dev/null
sed -e "s|/etc/ssl/certs/zoo.example.org.pem|$site/cert.pem|" \
  -e "s|/etc/ssl/private/zoo.example.org.key|$site/key.pem|" "$site/example.conf" >"$site/site.conf"
printf 'pid %s/nginx.pid;\nerror_log %s/error.log;\nevents {}\nhttp { access_log off; include %s/site.conf; }\n' \
  "$site" "$site" "$site" >"$site/nginx.conf"
nginx -t -p "$site" -c "$site/nginx.conf" || fail "nginx refuses the example site"
# The server counts a request from nginx against the address this header names, else against
# nginx's own, which would put every player under one rate limit.
grep -qE '^\s*proxy_set_header X-Real-IP \$remote_addr;' "$site/example.conf" ||
  fail "the example site does not pass the player's address as X-Real-IP"

unpacked=$work/unpacked
dpkg-deb --extract "$game_deb" "$unpacked"
echo "-- appstreamcli validate --pedantic, desktop-file-validate"
appstreamcli validate --pedantic --no-net "$unpacked/usr/share/metainfo/org.tovu.critterden.metainfo.xml" ||
  fail "the metainfo does not validate"
desktop-file-validate "$unpacked/usr/share/applications/tovu-critterden.desktop" || fail "the desktop entry does not validate"

echo "== installed on a second fresh Debian 12"
cp "$game_deb" "$data_deb" "$server_deb" "$user_root/tmp/"
in_root "$user_root" apt-get update -qq
# A server's machine: systemd, which verifies the unit, and man, which finds its documentation.
in_root "$user_root" apt-get install -y -qq --no-install-recommends systemd man-db >"$out/machine.log" 2>&1
# The root's files no package holds, but for its logs, caches, apt's and dpkg's own records and
# what a user's home or /tmp holds: what purging must leave as it found, but for the server's data.
unowned() {
  (cd "$user_root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./home -o -path ./var/log \
    -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./run \) -prune -o -print |
    sed 's|^\.||' | sort) >"$work/files"
  # The alternatives' links (a sound font's default-GM.sf2) belong to the packages that made them.
  (cat "$user_root"/var/lib/dpkg/info/*.list; cat "$user_root"/var/lib/dpkg/alternatives/* 2>/dev/null | grep '^/') |
    sort -u >"$work/owned"
  comm -23 "$work/files" "$work/owned"
}
unowned >"$work/unowned-before"
echo "-- apt-get install the data and the server"
if ! in_root "$user_root" apt-get install -y --no-install-recommends "/tmp/$(basename "$data_deb")" \
    "/tmp/$(basename "$server_deb")" >>"$out/machine.log" 2>&1; then
  tail -n 30 "$out/machine.log"
  fail "apt-get cannot install the server on a fresh root"
  exit 1
fi
graphics=$(in_root "$user_root" dpkg-query -W -f '${Package}\n' | grep -E '^(libsdl2|libgl1|libopengl0|libglew|libglu1|libopenmpt|libfluidsynth|libx11-6)' || true)
[[ -z $graphics ]] || fail "installing the server brought libraries of the window, the renderer or the sound: $graphics"
echo "-- readelf -d /usr/bin/tovu-online-server"
readelf -d "$user_root/usr/bin/tovu-online-server" | grep NEEDED
python3 "$top/tools/layers/check_server_libraries.py" "$user_root/usr/bin/tovu-online-server" ||
  fail "the installed server needs a library of the window, the renderer or the sound"
in_root "$user_root" tovu-online-server --version

in_root "$user_root" getent passwd tovu-online || fail "installing the server made no user tovu-online"
[[ -L $user_root/etc/systemd/system/multi-user.target.wants/tovu-online-server.service ]] ||
  fail "installing the server did not enable its service"
echo "-- systemd-analyze verify tovu-online-server.service"
in_root "$user_root" systemd-analyze verify tovu-online-server.service || fail "the server's unit does not verify"
echo "-- the unit's command line, run as the unit runs it"
# Namespaces of its own: the unit's fixed port is free there, and the sandbox's mounts go with them.
served=$work/served
mkdir -p "$served"
if ! unshare --mount --net --pid --fork --kill-child bash "$here/serve_unit.sh" "$user_root" \
    /lib/systemd/system/tovu-online-server.service "$here/run_as_unit.py" "$served"; then
  fail "the server does not serve as its unit starts it"
fi
answers=(
  "gallery|/|text/html|<html"
  "new player id|/cgi-bin/vnx-online.pl?task=2&playername=Pip|text/xml|<status>ok</status><id>"
  "zoo list|/cgi-bin/vnx-online.pl?task=1|text/xml|<count>0</count><zoos>"
)
for answer in "${answers[@]}"; do
  IFS='|' read -r what target type text <<<"$answer"
  grep -qF "200 $target $type" "$served/answers" && grep -qF "$text" "$served/$(tr -c 'A-Za-z0-9\n' _ <<<"$target")" ||
    fail "the served server does not answer the $what as it should"
done
cat "$served/answers"
# Its data where the unit keeps it, its user's alone (the names are the root's, not this machine's).
data=$user_root/var/lib/tovu-online-server
uid=$(in_root "$user_root" id -u tovu-online)
[[ $(stat -c '%u %a' "$data") == "$uid 700" ]] || fail "the server's data folder is not its user's alone: $(stat -c '%u %a' "$data")"
[[ -f $data/online.sqlite && $(stat -c %u "$data/online.sqlite") == "$uid" ]] ||
  fail "the server keeps no database of its user's in /var/lib/tovu-online-server"

echo "-- apt-get install the game"
if ! in_root "$user_root" apt-get install -y --no-install-recommends "/tmp/$(basename "$game_deb")" >>"$out/machine.log" 2>&1; then
  tail -n 30 "$out/machine.log"
  fail "apt-get cannot install the game on a fresh root"
  exit 1
fi
# A player, whose save folder removing the game must leave as it is, starts it from a login shell.
in_root "$user_root" useradd --create-home player
in_root "$user_root" su - player -c 'mkdir -p ".local/share/Tovu Critterden" &&
  printf "// File version\n11\n\nserver http://localhost/cgi-bin/\n" >".local/share/Tovu Critterden/gs.cfg"'
answer=$(in_root "$user_root" su - player -c 'tovu-critterden --version') || fail "tovu-critterden --version fails on the fresh root"
echo "tovu-critterden --version: $answer"
[[ $answer == "tovu-critterden $version" ]] || fail "tovu-critterden --version says \"$answer\""
[[ -f $user_root/usr/share/tovu-critterden/data/pinkullo.sf2 ]] || fail "the organ's sound font is not where the game looks for it"

echo "-- the game under an X server of its own"
# The X server on the host, its socket bound into the root: the root needs no X server package.
mkdir -p "$user_root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$user_root/tmp/.X11-unix"
mounted+=("$user_root/tmp/.X11-unix")
mount -t proc proc "$user_root/proc"
mounted+=("$user_root/proc")
display=
for ((n = 70; n < 100; n++)); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
  display_pid=$!
  for ((i = 0; i < 50; i++)); do
    [[ -e /tmp/.X11-unix/X$n ]] && break
    sleep 0.1
  done
  if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$display_pid" 2>/dev/null; then
    display=$n
    break
  fi
  kill "$display_pid" 2>/dev/null || true
  display_pid=
done
if [[ -z $display ]]; then
  fail "Xvfb did not start"
else
  started=$(date +%s%N)
  in_root "$user_root" su - player -c "DISPLAY=:$display SDL_AUDIODRIVER=dummy TOVU_NONINTERACTIVE=1 exec tovu-critterden" \
    >"$out/game.log" 2>&1 &
  game=$!
  window=0
  for ((i = 0; i < 300; i++)); do
    if xwininfo -display ":$display" -root -tree 2>/dev/null | grep -q '"Tovu Critterden"'; then
      window=1
      break
    fi
    sleep 0.1
  done
  echo "the game's window after $((($(date +%s%N) - started) / 1000000)) ms"
  # The title screen is drawn once it has more than a few colours.
  drawn=0
  for ((i = 0; window && i < 50 && !drawn; i++)); do
    sleep 0.2
    import -display ":$display" -window root "$out/game.png" 2>/dev/null || continue
    colours=$(/usr/bin/python3 -c 'import sys
from PIL import Image
print(len(Image.open(sys.argv[1]).convert("RGB").getcolors(1 << 24) or []))' "$out/game.png" 2>/dev/null || echo 0)
    ((colours > 64)) && drawn=1
  done
  if ((drawn)); then
    echo "the title drawn ($colours colours) after $((($(date +%s%N) - started) / 1000000)) ms: $out/game.png"
  else
    cat "$out/game.log"
    fail "the installed game draws no title under Xvfb"
  fi
  # The game's own process is the chroot's su's child: ended by its id.
  for proc in /proc/[0-9]*; do
    if [[ $(readlink "$proc/root" 2>/dev/null) == "$user_root" && $(readlink "$proc/exe" 2>/dev/null) == */critterden ]]; then
      kill "${proc#/proc/}" 2>/dev/null || true
    fi
  done
  wait "$game" 2>/dev/null || true
  kill "$display_pid" 2>/dev/null || true
  wait "$display_pid" 2>/dev/null || true
  display_pid=
fi

echo "-- apt-get purge --autoremove"
before=$( (contents "$game_deb"; contents "$data_deb"; contents "$server_deb") | sed 's/ -> .*//' | sed 's|/$||')
# With what apt installed for them alone, as a user who is done with them removes them.
in_root "$user_root" apt-get purge -y --autoremove tovu-critterden tovu-critterden-data tovu-online-server \
  >>"$out/machine.log" 2>&1 || fail "apt-get cannot purge the packages"
# Every file of the packages goes, and every folder that no other package holds (the root's
# folder and its merged-/usr links, /lib to usr/lib, stay too).
left=0
while read -r path; do
  [[ $path != . ]] || continue
  [[ -e $user_root/$path || -L $user_root/$path ]] || continue
  if [[ -d $user_root/$path ]]; then
    [[ ! -L $user_root/$path ]] || continue
    ! in_root "$user_root" dpkg-query --search "${path#.}" >/dev/null 2>&1 || continue
  fi
  echo "left behind: $path"
  left=1
done <<<"$before"
((left == 0)) || fail "purging left the packages' files behind"
# Nothing else is new but the server's data folder and what the user and the alternatives record.
new_files=$(unowned | comm -13 "$work/unowned-before" - |
  grep -vE '^/var/lib/tovu-online-server(/|$)|^/etc/(passwd|group|shadow|gshadow|subuid|subgid)-?$|^/etc/alternatives/|^/etc/ld\.so\.cache$' || true)
if [[ -n $new_files ]]; then
  echo "$new_files" | sed 's/^/left behind: /'
  fail "purging left files that no package holds"
fi
[[ -f "$user_root/home/player/.local/share/Tovu Critterden/gs.cfg" ]] || fail "purging the game removed the player's save folder"
[[ -f $user_root/var/lib/tovu-online-server/online.sqlite ]] || fail "purging the server removed its data"
[[ ! -e $user_root/etc/systemd/system/multi-user.target.wants/tovu-online-server.service ]] ||
  fail "purging the server left its service's link"

if ((failed)); then
  exit 1
fi
echo "Passed packages"
