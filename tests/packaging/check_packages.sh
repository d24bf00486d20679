#!/usr/bin/env bash
# Makes the Debian packages of a built tree and checks them as a user's machine meets them:
# what each holds, lintian (no error; its other lines are printed), the metainfo and desktop
# entry, then a fresh Debian 12 made by debootstrap installs the game with its dependencies
# through apt, runs `tovu-critterden --version`, and purges it, leaving no file of it and the
# player's save folder as it was; the server's package likewise, with the game's that it needs,
# its unit checked by systemd-analyze and its command line run as the unit runs it, sandbox and
# system-call filter included, answering the gallery and the zoo list. A build without the
# online server has no server package: its checks are skipped with a line saying so.
# Usage: check_packages.sh BUILD_DIR (as root, for the chroot and the namespaces).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
mirror=${TOVU_DEBIAN_MIRROR:-http://deb.debian.org/debian}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
packages=$build/packages
failed=0
fail() {
  echo "***Failed packages  $*"
  failed=1
}

rm -rf "$packages"
cmake --build "$build" --target package
game_deb=$packages/tovu-critterden_${version}_amd64.deb
server_deb=$packages/tovu-online-server_${version}_amd64.deb
[[ -f $game_deb ]] || { fail "no $game_deb"; exit 1; }
have_server=0
if [[ -f $server_deb ]]; then
  have_server=1
else
  echo "tovu-online-server: this build has no tovu-online-server target, so no server package: its checks are skipped"
fi

# Each package's must-have paths, "=> target" for a link.
game_holds=(
  ./usr/games/tovu-critterden
  ./usr/lib/tovu-critterden/critterden
  ./usr/share/tovu-critterden/data/data.glue
  ./usr/share/tovu-critterden/data/music.glue
  "./usr/share/tovu-critterden/data/pinkullo.sf2 -> ../../sounds/sf2/TimGM6mb.sf2"
  ./usr/share/applications/tovu-critterden.desktop
  ./usr/share/metainfo/org.tovu.Critterden.metainfo.xml
  ./usr/share/man/man6/tovu-critterden.6.gz
  ./usr/share/doc/tovu-critterden/copyright
  ./usr/share/doc/tovu-critterden/changelog.gz
)
for side in 16 24 32 48 64 128 256; do
  game_holds+=("./usr/share/icons/hicolor/${side}x${side}/apps/tovu-critterden.png")
done
server_holds=(
  ./usr/bin/tovu-online-server
  ./usr/lib/systemd/system/tovu-online-server.service
  ./usr/share/doc/tovu-online-server/examples/nginx/tovu-online-server.conf
  ./usr/share/man/man8/tovu-online-server.8.gz
  ./usr/share/doc/tovu-online-server/copyright
  ./usr/share/doc/tovu-online-server/changelog.gz
)

# The paths a package holds, one a line, links as "path -> target".
contents() {
  dpkg-deb --contents "$1" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }'
}

check_package() {
  local deb=$1 name
  shift
  name=$(dpkg-deb --field "$deb" Package)
  echo "== $name: $(du -h "$deb" | cut -f1) ($(stat -c %s "$deb") bytes), installed $(dpkg-deb --field "$deb" Installed-Size) KiB"
  dpkg-deb --field "$deb" Package Version Architecture Section Depends
  echo "-- contents"
  dpkg-deb --contents "$deb"
  local listed path
  listed=$(contents "$deb")
  for path in "$@"; do
    grep -qxF -- "$path" <<<"$listed" || fail "$name does not hold $path"
  done
  echo "-- lintian"
  if ! lintian --fail-on error --display-info --tag-display-limit 0 "$deb"; then
    fail "lintian reports an error on $name"
  fi
}

check_package "$game_deb" "${game_holds[@]}"
game_depends=$(dpkg-deb --field "$game_deb" Depends)
for needed in libsdl2-2.0-0 libopengl0 libglew2.2 libopenmpt0 libfluidsynth3 libgl1 libgl1-mesa-dri timgm6mb-soundfont; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$game_depends" || fail "tovu-critterden does not depend on $needed"
done
unpacked=$(mktemp -d)
root=$(mktemp -d)
# A root folder as a machine's: its users and apt's own user go through it.
chmod 755 "$root"
cleanup() {
  rm -rf "$unpacked" "$root"
}
trap cleanup EXIT

if ((have_server)); then
  check_package "$server_deb" "${server_holds[@]}"
  for script in postinst prerm postrm; do
    dpkg-deb --ctrl-tarfile "$server_deb" | tar -t | grep -qx "./$script" || fail "tovu-online-server has no $script"
  done
  # The example site as an administrator fills it in: nginx accepts it with a certificate of
  # its own (nginx -t reads, binds nothing).
  echo "-- nginx -t with the example site"
  site=$unpacked/site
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
fi
dpkg-deb --extract "$game_deb" "$unpacked"
echo "-- appstreamcli validate, desktop-file-validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.tovu.Critterden.metainfo.xml" ||
  fail "the metainfo does not validate"
desktop-file-validate "$unpacked/usr/share/applications/tovu-critterden.desktop" || fail "the desktop entry does not validate"

echo "== a fresh Debian 12 (debootstrap, minbase, $mirror)"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 || {
  tail -n 30 "$root.log"
  rm -f "$root.log"
  fail "debootstrap"
  exit 1
}
rm -f "$root.log"
# dpkg's output straight to the log, without the terminal a chroot lacks.
echo 'Dpkg::Use-Pty "0";' >"$root/etc/apt/apt.conf.d/90tovu-check"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

# Installs a package, with the packages of ours it needs (after CHECK), checks it and purges it.
install_and_purge() {
  local deb=$1 check=$2 before name each
  shift 2
  local files=()
  name=$(dpkg-deb --field "$deb" Package)
  for each in "$deb" "$@"; do
    cp "$each" "$root/tmp/"
    files+=("/tmp/$(basename "$each")")
  done
  in_root apt-get update -qq
  echo "-- apt-get install ${files[*]}"
  if ! in_root apt-get install -y --no-install-recommends "${files[@]}"; then
    fail "apt-get cannot install $name on a fresh root"
    return
  fi
  "$check"
  before=$(contents "$deb" | sed 's/ -> .*//' | sed 's|/$||')
  echo "-- apt-get purge $name"
  in_root apt-get purge -y "$name" || fail "apt-get cannot purge $name"
  # Every file of the package goes, and every folder that no other package holds.
  local path left=0
  while read -r path; do
    [[ -e $root/$path || -L $root/$path ]] || continue
    if [[ -d $root/$path && ! -L $root/$path ]] && in_root dpkg-query --search "${path#.}" >/dev/null 2>&1; then
      continue
    fi
    echo "left behind: $path"
    left=1
  done <<<"$before"
  ((left == 0)) || fail "purging $name left its files behind"
}

check_game() {
  # A player, whose save folder removing the game must leave as it is, starts it from a login shell.
  in_root useradd --create-home player
  in_root su - player -c 'mkdir -p ".local/share/Tovu Critterden" && echo "name Pip" >".local/share/Tovu Critterden/gs.cfg"'
  local answer
  answer=$(in_root su - player -c 'tovu-critterden --version') || fail "tovu-critterden --version fails on the fresh root"
  echo "tovu-critterden --version: $answer"
  [[ $answer == "tovu-critterden $version" ]] || fail "tovu-critterden --version says \"$answer\""
  [[ -f $root/usr/share/tovu-critterden/data/pinkullo.sf2 ]] || fail "the organ's sound font is not where the game looks for it"
}

check_server() {
  in_root getent passwd tovu-online || fail "installing the server made no user tovu-online"
  [[ -L $root/etc/systemd/system/multi-user.target.wants/tovu-online-server.service ]] ||
    fail "installing the server did not enable its service"
  echo "-- systemd-analyze verify tovu-online-server.service"
  in_root systemd-analyze verify tovu-online-server.service || fail "the server's unit does not verify"
  echo "-- the unit's command line, run as the unit runs it"
  # Namespaces of its own: the unit's fixed port is free there, and the sandbox's mounts go
  # with them.
  local served=$unpacked/served
  mkdir -p "$served"
  if ! unshare --mount --net --pid --fork --kill-child bash "$here/serve_unit.sh" "$root" \
    /usr/lib/systemd/system/tovu-online-server.service "$here/run_as_unit.py" "$served"; then
    fail "the server does not serve as its unit starts it"
  fi
  local -a answers=(
    "gallery|/|text/html|<html"
    "new player id|/cgi-bin/vnx-online.pl?task=2&playername=Pip|text/xml|<status>ok</status><id>"
    "zoo list|/cgi-bin/vnx-online.pl?task=1|text/xml|<count>0</count><zoos>"
  )
  local answer what target type text
  for answer in "${answers[@]}"; do
    IFS='|' read -r what target type text <<<"$answer"
    grep -qF "200 $target $type" "$served/answers" && grep -qF "$text" "$served/$(tr -c 'A-Za-z0-9\n' _ <<<"$target")" ||
      fail "the served server does not answer the $what as it should"
  done
  cat "$served/answers"
  # Its data where the unit keeps it, its user's alone (the names are the root's, not this machine's).
  local data=$root/var/lib/tovu-online-server uid
  uid=$(in_root id -u tovu-online)
  [[ $(stat -c '%u %a' "$data") == "$uid 700" ]] || fail "the server's data folder is not its user's alone: $(stat -c '%u %a' "$data")"
  [[ -f $data/online.sqlite && $(stat -c %u "$data/online.sqlite") == "$uid" ]] ||
    fail "the server keeps no database of its user's in /var/lib/tovu-online-server"
  in_root ls -ln /var/lib/tovu-online-server
}

install_and_purge "$game_deb" check_game
[[ -f "$root/home/player/.local/share/Tovu Critterden/gs.cfg" ]] || fail "purging the game removed the player's save folder"
if ((have_server)); then
  # A server's machine: systemd, which verifies the unit, and man, which finds its documentation.
  in_root apt-get install -y -qq --no-install-recommends systemd man-db >/dev/null
  install_and_purge "$server_deb" check_server "$game_deb"
  [[ -f $root/var/lib/tovu-online-server/online.sqlite ]] || fail "purging the server removed its data"
  [[ ! -e $root/etc/systemd/system/multi-user.target.wants/tovu-online-server.service ]] ||
    fail "purging the server left its service's link"
fi

if ((failed)); then
  exit 1
fi
echo "Passed packages"
