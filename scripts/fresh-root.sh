# Sourced by scripts/fresh-check: a minimal Debian 12 root made with mmdebstrap, the file systems
# mounted into it, commands run in it, and its safe removal.
#
# Nothing is removed through a mount that is still attached: the mounts are undone one by one in
# reverse order (never lazily), then findmnt must show nothing mounted at or below the root, and
# only then is the root removed, by an rm that does not cross into another file system either.

FRESH_RELEASE=bookworm
FRESH_ROOT=""
FRESH_MOUNTS=()

fresh_fail() {
  echo "fresh-check: $*" >&2
  exit 1
}

# The host's own Debian sources of the release, one sources.list line per archive and suite, read
# from apt's policy so that whatever mirror the host uses (and was set up with) is used here too.
fresh_host_sources() {
  apt-cache policy | awk -v release="$FRESH_RELEASE" '
    $3 ~ /\// && $NF == "Packages" { uri = $2; split($3, part, "/"); suite = part[1]; component = part[2]; next }
    uri != "" && /^ *release / {
      if ($2 ~ /(^|,)o=Debian(,|$)/ && suite ~ "^" release "(-|$)") {
        key = uri " " suite
        if (!(key in components)) order[++count] = key
        if (index(" " components[key] " ", " " component " ") == 0)
          components[key] = components[key] (components[key] == "" ? "" : " ") component
      }
      uri = ""
    }
    END { for (i = 1; i <= count; i++) print "deb " order[i] " " components[order[i]] }'
}

# Makes the root in a new folder below $1: the variant minbase, the packages every Debian system has.
fresh_make_root() {
  local sources
  mapfile -t sources < <(fresh_host_sources)
  [ ${#sources[@]} -gt 0 ] ||
    fresh_fail "the host's apt knows no Debian $FRESH_RELEASE source (run apt-get update, or use a Debian 12 host)"
  FRESH_ROOT=$(mktemp -d "$1/orsa-fresh.XXXXXX")
  chmod 755 "$FRESH_ROOT" # apt downloads as the user _apt, who must reach /var/cache/apt
  mmdebstrap --quiet --variant=minbase "$FRESH_RELEASE" "$FRESH_ROOT" "${sources[@]}"
}

fresh_mount() { # fresh_mount PATH-IN-ROOT mount-arguments...
  local target=$FRESH_ROOT$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  FRESH_MOUNTS+=("$target")
  # On a host whose mounts are shared (systemd's default), what is mounted or unmounted below a bind
  # of /dev would otherwise happen to the host's /dev as well.
  mount --make-rslave "$target"
}

# /proc and /dev as on a booted machine: the pseudo-terminals (/dev/pts) serve the simulated sensor,
# /dev/shm is a separate mount on the host too. $1 is bound as the root's compiler cache.
fresh_mount_all() {
  fresh_mount /proc -t proc proc
  fresh_mount /dev --bind /dev
  fresh_mount /dev/pts --bind /dev/pts
  fresh_mount /dev/shm --bind /dev/shm
  fresh_mount /root/.cache/ccache --bind "$1"
}

# Runs a bash command line in the root as root, with a clean environment and the given variables.
fresh_run() { # fresh_run COMMAND [NAME=VALUE...]
  local command=$1
  shift
  chroot "$FRESH_ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" /bin/bash -c "$command"
}

# Ends what still runs with the root as its root (a simulator a failed step left behind).
fresh_end_processes() {
  local link pid
  for link in /proc/[0-9]*/root; do
    [ "$(readlink "$link" 2>/dev/null)" = "$FRESH_ROOT" ] || continue
    pid=${link#/proc/}
    pid=${pid%/root}
    kill "$pid" 2>/dev/null || true
  done
}

# Undoes the mounts in reverse order; returns non-zero, keeping those, when any stays attached.
fresh_unmount_all() {
  local index attached=()
  for ((index = ${#FRESH_MOUNTS[@]} - 1; index >= 0; index--)); do
    umount "${FRESH_MOUNTS[index]}" || attached=("${FRESH_MOUNTS[index]}" "${attached[@]}")
  done
  FRESH_MOUNTS=("${attached[@]}")
  [ ${#attached[@]} -eq 0 ]
}

# Whatever is mounted at or below the root, including mounts made by others (mmdebstrap's own).
fresh_mounts_below_root() {
  findmnt --list --noheadings --output TARGET | awk -v root="$FRESH_ROOT" \
    '$0 == root || index($0, root "/") == 1'
}

# Unmounts and removes the root; keeps it (and says so) when anything is still mounted in it.
fresh_remove_root() {
  [ -n "$FRESH_ROOT" ] && [ -d "$FRESH_ROOT" ] || return 0
  case $FRESH_ROOT in
    /?*/orsa-fresh.??????) ;;
    *) fresh_fail "refusing to remove '$FRESH_ROOT': not a root this script made" ;;
  esac
  fresh_end_processes
  for _ in 1 2 3; do # a process that just ended may keep a mount busy for a moment
    fresh_unmount_all && break
    sleep 1
    fresh_end_processes
  done
  local attached
  attached=$(fresh_mounts_below_root)
  if [ -n "$attached" ]; then
    echo "fresh-check: still mounted, so $FRESH_ROOT is NOT removed; unmount these and remove it:" >&2
    echo "$attached" >&2
    return 1
  fi
  rm -rf --one-file-system "$FRESH_ROOT"
  FRESH_ROOT=""
}
