#!/usr/bin/env bash
# run-share.sh K N TEST [ARGUMENT...]: runs the K-th of N shares of a Qt Test binary's cases, so that
# CTest runs one long target as N entries side by side (orsa_add_test's SHARES). The binary lists its
# cases itself (-datatags: one line "Class function [row]"), so a case added later lands in a share
# without anyone listing it; case I goes to share I mod N, which spreads the rows of one slow
# data-driven function over all shares. Each share runs initTestCase and cleanupTestCase as a whole
# run does. The exit status is the binary's (the number of failed cases).
set -euo pipefail
share=$1 shares=$2 test=$3
shift 3
listing=$("$test" -datatags) || {
  echo "run-share: $test -datatags failed" >&2
  exit 1
}
cases=()
index=0
while IFS= read -r line; do
  [ -n "$line" ] || continue
  rest=${line#* }     # drops the class name
  function=${rest%% *}
  row=""
  [[ $rest == *" "* ]] && row=${rest#* }
  if [ $((index % shares)) -eq $((share - 1)) ]; then
    cases+=("$function${row:+:$row}")
  fi
  index=$((index + 1))
done <<<"$listing"
# With no case named the binary would run them all: a share left empty runs nothing.
if [ "${#cases[@]}" -eq 0 ]; then
  echo "run-share: share $share of $shares of $test holds no case"
  exit 0
fi
exec "$test" "$@" "${cases[@]}"
