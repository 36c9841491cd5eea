#!/usr/bin/env bash
# fetch-source.sh CACHE_DIR PACKAGE - unpacks one Debian source package (with Debian's patches)
# into CACHE_DIR/src/PACKAGE and prints the folder. The deb-src lines live in a project-local apt
# configuration under CACHE_DIR/apt, mirroring the machine's deb lines: the machine's own apt
# configuration is never changed. A package already unpacked is not fetched again.
# fetch-source.sh --print-sources prints the deb-src lines it would use.
set -euo pipefail

if [ "${1:-}" = --print-sources ]; then
  print_only=1
else
  [ $# -eq 2 ] || { echo "usage: fetch-source.sh CACHE_DIR PACKAGE | --print-sources" >&2; exit 2; }
  print_only=0
  cache=$1
  pkg=$2
  apt_dir=$cache/apt
  src_dir=$cache/src
fi

# The machine's deb lines (one-line or deb822 form) turned into deb-src lines. APT_ETC lets a
# test read other files in place of /etc/apt.
mirror_lines() {
  local f etc=${APT_ETC:-/etc/apt}
  for f in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
  done
  for f in "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++) {
            opt = (keyring != "") ? "[signed-by=" keyring "] " : ""
            print "deb-src " opt uris " " s[i] " " comps
          }
        }
        types = uris = suites = comps = keyring = enabled = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ /, "") }
      key == "types" { types = $0 } key == "uris" { uris = $0 } key == "suites" { suites = $0 }
      key == "components" { comps = $0 } key == "signed-by" { keyring = $0 } key == "enabled" { enabled = $0 }
      END { flush() }' "$f"
  done
}

if [ "$print_only" -eq 1 ]; then
  mirror_lines | sort -u
  exit 0
fi

apt_opts=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
  -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
  -qq
)

existing=$(find "$src_dir/$pkg" -mindepth 1 -maxdepth 1 -type d -name "*-[0-9]*" 2>/dev/null | head -n 1 || true)
if [ -n "$existing" ] && [ -f "$existing/.unpacked" ]; then
  echo "$existing"
  exit 0
fi

mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir/$pkg"
mirror_lines | sort -u >"$apt_dir/sources.list.new"
if [ ! -s "$apt_dir/sources.list.new" ]; then
  echo "fetch-source: no deb lines found in /etc/apt/sources.list*; cannot fetch $pkg" >&2
  exit 1
fi
if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list" || [ ! -e "$apt_dir/lists/.updated" ]; then
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
  apt-get "${apt_opts[@]}" update >&2
  touch "$apt_dir/lists/.updated"
else
  rm -f "$apt_dir/sources.list.new"
fi

cd "$src_dir/$pkg"
rm -rf ./*/ ./*.dsc ./*.tar.* ./*.diff.gz
apt-get "${apt_opts[@]}" source --download-only "$pkg" >&2
dsc=$(ls ./*.dsc | head -n 1)
dpkg-source --no-check -x "$dsc" >&2
dir=$(find "$src_dir/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n 1)
touch "$dir/.unpacked"
echo "$dir"
