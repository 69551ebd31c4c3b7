# Shared by the web build's scripts: where the cache lives, the chroot, and running inside it.
# The chroot (Debian 13: emscripten, chromium, node) and the library prefix are cached outside the
# clone, each in a folder named by what it was made from, so a machine builds them once.
set -euo pipefail

web_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
web_root="$(cd "$web_here/../.." && pwd)"
web_cache="${QQ_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quirkquest-web}"
web_suite=trixie
# What the chroot holds; changing this list makes a new chroot.
web_chroot_packages=(emscripten chromium nodejs npm build-essential autoconf automake libtool pkg-config
  cmake ninja-build dpkg-dev python3 ca-certificates nlohmann-json3-dev libthai-data
  fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-ttf)

web_log() { printf '[web] %s\n' "$*" >&2; }

# The Debian mirror this machine's apt uses (the first one that serves the main archive).
web_mirror() {
  local uri
  uri=$(
    {
      grep -hsE '^\s*deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        sed -E 's/^\s*deb\s+(\[[^]]*\]\s+)?//' | awk '{print $1, $2}'
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN{RS=""} {u="";s="";
              for(i=1;i<=NF;i++){ if($i=="URIs:")u=$(i+1); if($i=="Suites:")s=$(i+1) }
              if(u!="") print u, s}' "$f"
      done
    } | awk '$2 !~ /security|updates|backports/ && $1 ~ /debian\/?$/ {print $1; exit}'
  )
  [ -n "$uri" ] || { web_log "no Debian mirror found in the apt configuration"; return 1; }
  printf '%s\n' "${uri%/}"
}

web_chroot_key() {
  printf '%s\n' "$web_suite" "${web_chroot_packages[@]}" | sha256sum | cut -c1-12
}
web_chroot_dir() { printf '%s/chroot-%s-%s\n' "$web_cache" "$web_suite" "$(web_chroot_key)"; }

# Mounts what programs inside need (/proc, /dev, /dev/shm) for the life of the calling script.
web_mounted=()
web_mount() {
  local root=$1 m
  # One web script at a time on a machine (the chroot's /src is one clone); the scripts it calls
  # run under its hold.
  if [ -z "${QQ_WEB_HELD:-}" ]; then
    mkdir -p "$web_cache"
    exec 9>"$web_cache/use.lock"
    flock 9
    export QQ_WEB_HELD=1
    # A /src left mounted by an interrupted run may be another clone's: ours replaces it.
    if mountpoint -q "$root/src"; then umount -l "$root/src"; fi
  fi
  for m in proc dev dev/pts dev/shm sys; do
    mountpoint -q "$root/$m" && continue
    mkdir -p "$root/$m"
    case $m in
      proc) mount -t proc proc "$root/proc" ;;
      *) mount --bind "/$m" "$root/$m" ;;
    esac
    web_mounted=("$root/$m" "${web_mounted[@]}")
  done
  # /src is the clone. Mounted here, not in web_in: web_in may run in a subshell ($(...)), which
  # could not hand the mount back for unmounting.
  mkdir -p "$root/src"
  if ! mountpoint -q "$root/src"; then
    mount --bind "$web_root" "$root/src"
    web_mounted=("$root/src" "${web_mounted[@]}")
  fi
  trap web_unmount EXIT
  trap 'web_unmount; exit 143' INT TERM
}
web_unmount() {
  local m
  for m in "${web_mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
  web_mounted=()
}

# Runs a command in the chroot (after web_mount), with /src the clone, as the caller (root).
web_in() {
  local root
  root=$(web_chroot_dir)
  mountpoint -q "$root/src" || { web_log "web_in: call web_mount first"; return 1; }
  # The machine's own certificate authorities, for the npm registry (its TLS may pass a proxy).
  local ca=()
  if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
    cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/machine-ca.crt"
    ca=(NODE_EXTRA_CA_CERTS=/etc/ssl/machine-ca.crt)
  fi
  chroot "$root" env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 "${ca[@]}" "$@"
}
